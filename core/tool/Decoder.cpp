/*
 * Turns a race time in text into whole milliseconds: markers are stripped, the rest is split at
 * its dot, and the clock part and fraction are summed. A result of 0 covers missing, malformed and
 * overflowing times as well as a real zero.
 */
#include "tool/Decoder.h"

#include <QStringList>

namespace Hv::Tool
{

namespace
{
// Pieces that are not whole numbers count as 0, as the timing systems send them.
qint64 Number(const QString& piece)
{
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok, 10);
    return ok ? value : 0;
}
} // namespace

quint64 Decoder::DecodeCK4RaceTime(QString text) const
{
    if (text == QLatin1String("NO GPS") || text == QLatin1String("no Data"))
        return 0;

    if (text.contains(QLatin1Char('|')))
        text = text.split(QLatin1Char('|')).at(1).trimmed();
    // The sign goes before the M, so "-M5.20" gives 5200, while "M-5.20" keeps its minus and ends
    // as 0.
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    if (text.startsWith(QLatin1Char('M')))
        text.remove(0, 1);

    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return 0;

    const QString& fraction = parts.at(1);
    const qint64 fractionValue = Number(fraction);
    qint64 fractionMs = 0;
    // The digit count sets the scale: "5" is 500 ms, "05" is 50 and "0567" is 56, its last digit
    // dropped.
    switch (fraction.size())
    {
    case 1:
        fractionMs = fractionValue * 100;
        break;
    case 2:
        fractionMs = fractionValue * 10;
        break;
    case 3:
        fractionMs = fractionValue;
        break;
    case 4:
        fractionMs = fractionValue / 10;
        break;
    default:
        return 0;
    }

    const QStringList clock = parts.at(0).split(QLatin1Char(':'));
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    switch (clock.size())
    {
    case 1:
        seconds = Number(clock.at(0));
        break;
    case 2:
        minutes = Number(clock.at(0));
        seconds = Number(clock.at(1));
        break;
    case 3:
        hours = Number(clock.at(0));
        minutes = Number(clock.at(1));
        seconds = Number(clock.at(2));
        break;
    default:
        return 0;
    }

    // Any piece may be a huge number: a sum that leaves 64 bits is no race time.
    qint64 total = 0;
    // Each step feeds the next, stopping at the first overflow: 1:02:03.45 becomes 62 minutes,
    // 3723 seconds, then 3723450 ms.
    if (__builtin_mul_overflow(hours, qint64(60), &total) || __builtin_add_overflow(total, minutes, &total) ||
        __builtin_mul_overflow(total, qint64(60), &total) || __builtin_add_overflow(total, seconds, &total) ||
        __builtin_mul_overflow(total, qint64(1000), &total) ||
        __builtin_add_overflow(total, fractionMs, &total))
        return 0;
    // A minus inside a piece can survive to here; cast unsigned, it would become a huge time.
    return total < 0 ? 0 : static_cast<quint64>(total);
}

} // namespace Hv::Tool
