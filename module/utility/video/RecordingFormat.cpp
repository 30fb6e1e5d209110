#include "RecordingFormat.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Hv::Module::Utility::Video
{

namespace
{
constexpr int TimingDigits = 20;
constexpr int LegacyTimingDigits = 16;
constexpr int TimeTextLength = 23;
// 31/12/9999 23:59:59.999 UTC in milliseconds since the epoch.
constexpr qint64 LastUtcMillisecond = Q_INT64_C(253402300799999);
// No zone is a day away from UTC: below this the local year has at most four digits.
constexpr qint64 SafeMillisecond = LastUtcMillisecond - Q_INT64_C(86400000);
// Same-second names: "_2" up to this; a folder holding that many is not worth searching further.
constexpr int MaximumSuffix = 10000;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Parses unsigned decimal digits from `position` up to the next ';'; moves past the ';'.
bool ReadDecimalField(const QByteArray& text, int& position, quint64& value)
{
    const int start = position;
    quint64 result = 0;
    while (position < text.size() && text.at(position) != ';')
    {
        const char c = text.at(position);
        if (c < '0' || c > '9')
            return false;
        const quint64 digit = static_cast<quint64>(c - '0');
        if (result > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
        ++position;
    }
    if (position == start || position == text.size())
        return false;
    ++position;
    value = result;
    return true;
}

// Always C-locale digits: a system locale with its own digits must not change a file name.
QString CText(const QDateTime& moment, const QString& format)
{
    return QLocale::c().toString(moment.toLocalTime(), format);
}
} // namespace

quint64 RecordingFormat::FrameDuration(int rate)
{
    if (rate <= 0)
        return 0;
    return static_cast<quint64>(std::trunc((1000.0 / rate) * 1000000.0));
}

QByteArray RecordingFormat::TimingText(quint64 micros)
{
    static const char Digits[] = "0123456789ABCDEF";
    QByteArray text(TimingDigits, '0');
    for (int i = TimingDigits - 1; i >= 0 && micros != 0; --i)
    {
        text[i] = Digits[micros & 0xF];
        micros >>= 4;
    }
    return text;
}

bool RecordingFormat::ReadTimingText(const QByteArray& text, quint64& micros, bool& legacy)
{
    const bool isLegacy = text.size() == LegacyTimingDigits;
    if (!isLegacy && text.size() != TimingDigits)
        return false;
    quint64 value = 0;
    for (const char c : text)
    {
        const int digit = HexValue(c);
        if (digit < 0)
            return false;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return false;
        value = (value << 4) | static_cast<quint64>(digit);
    }
    if (isLegacy)
    {
        if (value > std::numeric_limits<quint64>::max() / 1000)
            return false;
        value *= 1000;
    }
    micros = value;
    legacy = isLegacy;
    return true;
}

QByteArray RecordingFormat::TimeText(quint64 micros)
{
    // Fits: the largest 64-bit microsecond count is far below the largest signed millisecond one.
    qint64 milliseconds = static_cast<qint64>(micros / 1000);
    if (milliseconds > SafeMillisecond)
    {
        // Past the year 9999 Qt gives five-digit years or no date at all; the sample must
        // stay 23 bytes, so such times read as the last millisecond of 9999, local time.
        const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime);
        const qint64 limit = last.isValid() ? last.toMSecsSinceEpoch() : SafeMillisecond;
        milliseconds = qMin(milliseconds, limit);
    }
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
    const QDate date = moment.date();
    const QTime time = moment.time();
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d.%03d", date.day(),
                                     date.month(), date.year(), time.hour(), time.minute(), time.second(),
                                     time.msec());
    if (length != TimeTextLength)
        return QByteArrayLiteral("31/12/9999 23:59:59.999");
    return QByteArray(buffer, length);
}

QByteArray RecordingFormat::ContentText(quint64 segmentIndex, quint64 firstFrame, quint64 segmentStart)
{
    QByteArray text;
    text.reserve(64);
    text += QByteArray::number(segmentIndex);
    text += ';';
    text += QByteArray::number(firstFrame);
    text += ';';
    text += QByteArray::number(segmentStart);
    text += ';';
    return text;
}

bool RecordingFormat::ReadContentText(const QByteArray& text, quint64& segmentIndex, quint64& firstFrame,
                                      quint64& segmentStart)
{
    int position = 0;
    quint64 index = 0;
    quint64 first = 0;
    quint64 start = 0;
    if (!ReadDecimalField(text, position, index) || !ReadDecimalField(text, position, first) ||
        !ReadDecimalField(text, position, start) || position != text.size())
        return false;
    segmentIndex = index;
    firstFrame = first;
    segmentStart = start;
    return true;
}

QString RecordingFormat::MakeRecordingPath(const QString& baseDir, const QString& extension, PathFailure* failure)
{
    const QDateTime dayMoment = QDateTime::currentDateTime();
    const QDateTime startMoment = QDateTime::currentDateTime();
    return MakeRecordingPath(baseDir, extension, dayMoment, startMoment, failure);
}

QString RecordingFormat::MakeRecordingPath(const QString& baseDir, const QString& extension,
                                           const QDateTime& dayMoment, const QDateTime& startMoment,
                                           PathFailure* failure)
{
    const auto fail = [failure](const QString& path, const QString& reason) {
        if (failure != nullptr)
            *failure = {QDir::toNativeSeparators(path), reason};
        return QString();
    };

    QString base = baseDir;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    if (!QFileInfo(base).isDir())
        QDir().mkpath(base);
    if (!QFileInfo(base).isDir())
        base = QDir::currentPath() + QLatin1Char('/');

    const QString dayFolder = base + CText(dayMoment, QStringLiteral("yyyy.MM.dd"));
    if (!QFileInfo(dayFolder).isDir())
    {
        errno = 0;
        if (!QDir().mkpath(dayFolder))
        {
            // mkdir's own errno: the reason the operator has to act on (read-only, no space, ...).
            const int error = errno;
            return fail(dayFolder, error != 0 ? qt_error_string(error) : QStringLiteral("mkdir failed"));
        }
    }

    const QString stem = dayFolder + QLatin1Char('/') + CText(startMoment, QStringLiteral("yyyy.MM.dd HH.mm.ss"));
    const QString suffix = QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("mkv") : extension);
    for (int number = 1; number <= MaximumSuffix; ++number)
    {
        const QString path =
            number == 1 ? stem + suffix : stem + QLatin1Char('_') + QString::number(number) + suffix;
        // Created here, not by the writer later: two recorders starting in the same second
        // must not both pick this name. The writer overwrites the empty file.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path))
            return fail(path, file.errorString());
    }
    return fail(stem + suffix, qt_error_string(EEXIST));
}

bool RecordingFormat::IsFinished(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // The EBML header and the segment's head come first, a few dozen bytes.
    const QByteArray head = file.read(1024);
    int pos = 0;
    quint32 id = 0;
    qint64 size = 0;
    if (ReadElementHead(head, pos, id, size) != ElementHead::Whole || id != EbmlId || size < 0 ||
        size > head.size())
        return true;
    pos += int(size);
    if (ReadElementHead(head, pos, id, size) != ElementHead::Whole || id != SegmentId)
        return true;
    return size >= 0;
}

RecordingFormat::ElementHead RecordingFormat::ReadElementHead(const QByteArray& data, int& pos, quint32& id,
                                                              qint64& size)
{
    // An EBML number's length is one more than the zero bits before its first set bit.
    auto length = [](uchar first)
    {
        int n = 1;
        for (uchar mark = 0x80; mark != 0 && (first & mark) == 0; mark >>= 1)
            ++n;
        return n;
    };
    if (pos < 0 || pos >= data.size())
        return ElementHead::Cut;
    const int idLength = length(uchar(data.at(pos)));
    if (idLength > 4)
        return ElementHead::Invalid;
    if (pos + idLength >= data.size())
        return ElementHead::Cut;
    id = 0;
    for (int k = 0; k < idLength; ++k)
        id = (id << 8) | uchar(data.at(pos + k));
    const int at = pos + idLength;
    const int sizeLength = length(uchar(data.at(at)));
    if (sizeLength > 8)
        return ElementHead::Invalid;
    if (at + sizeLength > data.size())
        return ElementHead::Cut;
    const uchar valueBits = uchar(0xFF >> sizeLength);
    quint64 value = uchar(data.at(at)) & valueBits;
    bool unknown = value == valueBits;
    for (int k = 1; k < sizeLength; ++k)
    {
        const uchar byte = uchar(data.at(at + k));
        value = (value << 8) | byte;
        unknown = unknown && byte == 0xFF;
    }
    // Eight bytes can state more than a file can hold: such a size is no size.
    if (!unknown && value > quint64(std::numeric_limits<qint64>::max()))
        return ElementHead::Invalid;
    pos = at + sizeLength;
    size = unknown ? -1 : qint64(value);
    return ElementHead::Whole;
}

QByteArray RecordingFormat::TextFromMarkup(const QByteArray& markup)
{
    if (!markup.contains('&'))
        return markup;
    QByteArray text;
    text.reserve(markup.size());
    for (int i = 0; i < markup.size(); ++i)
    {
        const int end = markup.at(i) == '&' ? markup.indexOf(';', i) : -1;
        if (end < 0)
        {
            text.append(markup.at(i));
            continue;
        }
        const QByteArray entity = markup.mid(i + 1, end - i - 1);
        if (entity == "quot")
            text.append('"');
        else if (entity == "amp")
            text.append('&');
        else if (entity == "lt")
            text.append('<');
        else if (entity == "gt")
            text.append('>');
        else if (entity == "apos")
            text.append('\'');
        else if (entity.startsWith("#x"))
            text.append(char(entity.mid(2).toInt(nullptr, 16)));
        else if (entity.startsWith('#'))
            text.append(char(entity.mid(1).toInt()));
        else
            text.append(markup.mid(i, end - i + 1));
        i = end;
    }
    return text;
}

} // namespace Hv::Module::Utility::Video
