/*
 * Checks that Decoder turns race time texts into milliseconds and gives 0 for texts it does not
 * accept. A table pairs single texts with exact results, while a random run only asks that the
 * result stays in a sensible range. Both go through DecodeCK4RaceTime.
 */
#include "tool/Decoder.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using Hv::Tool::Decoder;

class DecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void decodesRaceTimes_data();
    void decodesRaceTimes();
    void randomTextsNeverFail();
};

void DecoderTest::decodesRaceTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("milliseconds");

    // 1 * 60000 + 23 * 1000 + 450, the two fraction digits counting as hundredths.
    QTest::newRow("minutes and hundredths") << "1:23.45" << quint64(83450);
    QTest::newRow("seconds and tenths") << "12.3" << quint64(12300);
    QTest::newRow("hours and thousandths") << "1:02:03.004" << quint64(3723004);
    // The fourth fraction digit is cut, not rounded: 5 * 1000 + 123.
    QTest::newRow("minus and M, ten-thousandths cut") << "-M0:05.1234" << quint64(5123);
    QTest::newRow("after the bar, trimmed") << "xx | 12.3" << quint64(12300);
    QTest::newRow("no seconds") << ".5" << quint64(500);
    QTest::newRow("no GPS") << "NO GPS" << quint64(0);
    QTest::newRow("no data") << "no Data" << quint64(0);
    QTest::newRow("no fraction") << "12" << quint64(0);
    QTest::newRow("five fraction digits") << "12.34567" << quint64(0);
    QTest::newRow("empty fraction") << "12." << quint64(0);
    QTest::newRow("four clock pieces") << "1:2:3:4.5" << quint64(0);
    QTest::newRow("two points") << "1.2.3" << quint64(0);
    // 700 * 3600000 is above 2147483647, so a signed 32-bit sum would overflow.
    QTest::newRow("beyond 32 bits") << "700:00:00.0" << quint64(2520000000ULL);
    QTest::newRow("only one minus is dropped: negative") << "--1.0" << quint64(0);
    QTest::newRow("M before minus is kept") << "M-1.0" << quint64(0);
    QTest::newRow("pieces that are no numbers") << "a:b.c" << quint64(0);
    QTest::newRow("a piece that is no number counts 0") << "x:05.1" << quint64(5100);
    QTest::newRow("too large for 64 bits") << "9999999999999999:00:00.0" << quint64(0);
    // The text after the bar is the one decoded, even when it is empty.
    QTest::newRow("bar without a second piece text") << "12.3|" << quint64(0);
    QTest::newRow("text differing in case") << "No GPS" << quint64(0);
    QTest::newRow("empty") << "" << quint64(0);
}

void DecoderTest::decodesRaceTimes()
{
    QFETCH(QString, text);
    QFETCH(quint64, milliseconds);
    Decoder decoder;
    QCOMPARE(decoder.DecodeCK4RaceTime(text), milliseconds);
}

void DecoderTest::randomTextsNeverFail()
{
    // Texts made of the characters the format gives meaning to, plus some others; the
    // sanitizers catch overflow, and every result must be a time a race can have.
    const QString alphabet = QStringLiteral("0123456789::..||--MM  x\t9");
    // The fixed seed gives the same 20000 texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    Decoder decoder;
    for (int i = 0; i < 20000; ++i)
    {
        QString text;
        // Lengths run from 0 to 39, so empty texts occur too.
        const int length = random.bounded(40);
        for (int c = 0; c < length; ++c)
            text += alphabet.at(random.bounded(alphabet.size()));
        const quint64 result = decoder.DecodeCK4RaceTime(text);
        // A negative time converted to quint64 would have its top bit set and fail here.
        QVERIFY2(result < (quint64(1) << 63), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(DecoderTest)
#include "tst_Decoder.moc"
