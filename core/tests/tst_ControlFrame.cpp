/*
 * Checks the value rules of three small data types: what a new object holds and what a copy shares
 * with its source. For the two frame types the plain fields are copied, while the key store in
 * Data stays common to every copy, even after a trip through QVariant. Sender has only plain
 * values and is checked through copying and moving. The tests are independent of each other; the
 * one-time setup only isolates the process from the user's folders.
 */
#include "entity/ControlFrame.h"
#include "entity/MotionStatusFrame.h"
#include "entity/Sender.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <utility>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::MotionStatusFrame;
using Hv::Entity::Sender;

class tst_ControlFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void DefaultControlFrame();
    void ControlFrameCopiesShareOnlyData();
    void MotionStatusDefaultsAndCopies();
    void SenderValues();

private:
    QTemporaryDir _folder;
};

void tst_ControlFrame::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    // Relative paths now lead into the temporary folder, which is removed with the test object, so
    // stray output does not land in the folder the test was started from.
    QVERIFY(QDir::setCurrent(_folder.path()));
}

void tst_ControlFrame::DefaultControlFrame()
{
    // The clock is read before and after construction, and the default time must lie between the
    // two. Milliseconds times 1000 give microseconds.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    const ControlFrame frame;
    const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000;

    QCOMPARE(frame.Marker, 0);
    QCOMPARE(frame.Type, ControlFrameType::None);
    QCOMPARE(frame.Name, QString());
    QCOMPARE(frame.Index, 0);
    QVERIFY(frame.Data.IsEmpty());
    QCOMPARE(frame.CaptureTime, quint64(0));
    QVERIFY(frame.Time >= before && frame.Time <= after);
    // A default time is taken in whole milliseconds, so its last three digits are 0. The bounds
    // above have the same resolution, which is why the comparison can include both ends.
    QCOMPARE(frame.Time % 1000, qint64(0));

    // Every frame starts with data of its own.
    ControlFrame other;
    other.Data.Add(QStringLiteral("X"), 5);
    QVERIFY(!frame.Data.IsExist(QStringLiteral("X")));
}

void tst_ControlFrame::ControlFrameCopiesShareOnlyData()
{
    ControlFrame source;
    source.Marker = 1;
    source.Type = ControlFrameType::SeekByTime;
    source.Name = QStringLiteral("/video/a.mkv");
    // The last three digits are not 0, so a copy that went through milliseconds would lose 456 and
    // be noticed.
    source.Time = 1700000000123456;
    source.Index = 17;
    source.CaptureTime = 1700000000083456;

    ControlFrame copy(source);
    ControlFrame assigned;
    assigned = source;
    // What a queued signal does with the frame.
    ControlFrame carried = QVariant::fromValue(source).value<ControlFrame>();

    for (ControlFrame* frame : {&copy, &assigned, &carried})
    {
        QCOMPARE(frame->Marker, 1);
        QCOMPARE(frame->Type, ControlFrameType::SeekByTime);
        QCOMPARE(frame->Name, QStringLiteral("/video/a.mkv"));
        QCOMPARE(frame->Time, qint64(1700000000123456));
        QCOMPARE(frame->Index, 17);
        QCOMPARE(frame->CaptureTime, quint64(1700000000083456));
    }

    // A receiver's key reaches the sender and every other receiver.
    carried.Data.Add(QStringLiteral("X"), 320);
    QCOMPARE(source.Data.GetInt(QStringLiteral("X")), 320);
    QCOMPARE(copy.Data.GetInt(QStringLiteral("X")), 320);
    QCOMPARE(assigned.Data.GetInt(QStringLiteral("X")), 320);

    // The plain fields behave the other way round: changing them in one copy must leave the source
    // alone.
    copy.Type = ControlFrameType::Click;
    copy.Name = QStringLiteral("other");
    copy.Time = 1;
    copy.Index = 2;
    copy.Marker = 0;
    copy.CaptureTime = 3;
    QCOMPARE(source.Type, ControlFrameType::SeekByTime);
    QCOMPARE(source.Name, QStringLiteral("/video/a.mkv"));
    QCOMPARE(source.Time, qint64(1700000000123456));
    QCOMPARE(source.Index, 17);
    QCOMPARE(source.Marker, 1);
    QCOMPARE(source.CaptureTime, quint64(1700000000083456));

    // Assignment replaces the target's own data with the source's.
    ControlFrame target;
    target.Data.Add(QStringLiteral("Old"), 1);
    target = source;
    QVERIFY(!target.Data.IsExist(QStringLiteral("Old")));
    QCOMPARE(target.Data.GetInt(QStringLiteral("X")), 320);
}

void tst_ControlFrame::MotionStatusDefaultsAndCopies()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    MotionStatusFrame status;
    const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000;
    QCOMPARE(status.Armed, false);
    QCOMPARE(status.AverageDifference, quint8(0));
    QCOMPARE(status.ChangedPercent, 0.0);
    QVERIFY(status.Time >= before && status.Time <= after);
    QCOMPARE(status.Time % 1000, qint64(0));
    QVERIFY(status.Data.IsEmpty());

    status.Armed = true;
    // 255 is the largest value a quint8 holds, so a narrower or signed type on the way would
    // change it.
    status.AverageDifference = 255;
    status.ChangedPercent = 12.75;
    status.Time = 1700000000654321;

    MotionStatusFrame copy(status);
    const MotionStatusFrame carried = QVariant::fromValue(status).value<MotionStatusFrame>();
    // The list's type is spelled out because one pointer is to a const frame and the other is not;
    // from a bare brace list the compiler could not deduce a common type.
    for (const MotionStatusFrame* frame : std::initializer_list<const MotionStatusFrame*>{&copy, &carried})
    {
        QCOMPARE(frame->Armed, true);
        QCOMPARE(frame->AverageDifference, quint8(255));
        QCOMPARE(frame->ChangedPercent, 12.75);
        QCOMPARE(frame->Time, qint64(1700000000654321));
    }

    // Data is shared here as well, whereas Armed below belongs to each copy.
    copy.Data.Add(QStringLiteral("Zone"), 3);
    QCOMPARE(status.Data.GetInt(QStringLiteral("Zone")), 3);
    copy.Armed = false;
    QCOMPARE(status.Armed, true);
}

void tst_ControlFrame::SenderValues()
{
    const Sender heard(QStringLiteral("PF-2041"), QStringLiteral("192.168.1.20"), 1700000000000001);
    QCOMPARE(heard.Serial, QStringLiteral("PF-2041"));
    QCOMPARE(heard.Address, QStringLiteral("192.168.1.20"));
    QCOMPARE(heard.Time, qint64(1700000000000001));

    // With the serial alone, the address is empty and the time is 0, not the current time as in
    // the frames above.
    const Sender named(QStringLiteral("PF-7"));
    QCOMPARE(named.Serial, QStringLiteral("PF-7"));
    QCOMPARE(named.Address, QString());
    QCOMPARE(named.Time, qint64(0));

    // The move takes from this extra copy, so heard keeps its values for the comparisons that
    // follow.
    Sender copy(heard);
    Sender moved(std::move(copy));
    QCOMPARE(moved.Serial, heard.Serial);
    QCOMPARE(moved.Address, heard.Address);
    QCOMPARE(moved.Time, heard.Time);

    Sender target(QStringLiteral("x"));
    // Assigned twice, first by copy and then by move, so each assignment has to replace values
    // that are already there.
    target = heard;
    QCOMPARE(target.Address, heard.Address);
    QCOMPARE(target.Time, heard.Time);
    Sender other(QStringLiteral("y"), QStringLiteral("10.0.0.1"), 5);
    target = std::move(other);
    QCOMPARE(target.Serial, QStringLiteral("y"));
    QCOMPARE(target.Address, QStringLiteral("10.0.0.1"));
    QCOMPARE(target.Time, qint64(5));
}

QTEST_GUILESS_MAIN(tst_ControlFrame)
#include "tst_ControlFrame.moc"
