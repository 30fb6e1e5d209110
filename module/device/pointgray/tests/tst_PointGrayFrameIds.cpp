// The trace of gaps in the PointGray frame ids. The last id is one for the whole
// process, so this program checks it from the process's first frame on.

#include "PointGrayCamera.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Hv::Module::Device::PointGray::PointGrayFrameBuilder;

namespace
{
QStringList TraceLines()
{
    QFile file(QStringLiteral("ClipCapture.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(QLatin1String("OnImageGrabbed")))
            lines.append(line);
    return lines;
}
} // namespace

class TestPointGrayFrameIds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(_folder.isValid());
        QVERIFY(QDir::setCurrent(_folder.path()));
    }

    void gapsAreTraced()
    {
        // Two builders, as after a new Start: the last id still carries over.
        PointGrayFrameBuilder first(1);
        first.NoteFrameId(1);
        first.NoteFrameId(2);
        PointGrayFrameBuilder second(8);
        second.NoteFrameId(5);
        QStringList lines = TraceLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QLatin1String("OnImageGrabbed\t missung 3 frames after 2 next is 5")),
                 qPrintable(lines.first()));

        // The 16-bit block id wraps from 65535 to 1: no gap.
        second.NoteFrameId(65534);
        second.NoteFrameId(65535);
        second.NoteFrameId(1);
        second.NoteFrameId(2);
        lines = TraceLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().endsWith(
                     QLatin1String("OnImageGrabbed\t missung 65529 frames after 5 next is 65534")),
                 qPrintable(lines.last()));

        // An id that goes back (a camera that restarted its count) is a gap too.
        second.NoteFrameId(1);
        lines = TraceLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.last().endsWith(QLatin1String("missung -1 frames after 2 next is 1")),
                 qPrintable(lines.last()));
    }

private:
    QTemporaryDir _folder;
};

QTEST_MAIN(TestPointGrayFrameIds)
#include "tst_PointGrayFrameIds.moc"
