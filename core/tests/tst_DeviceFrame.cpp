/*
 * Checks how DeviceFrame and DeviceFrameHeader own, share and guard their buffers. Copies of a
 * frame share pixels, metadata and header, while sizes, timestamps and the other plain fields
 * belong to each copy; a copied header shares nothing. The fill tests expect a refused call to
 * return false, with the limit set by the buffer's real length as well as by Size. Receiver and
 * Producer carry a frame across threads through a queued signal to show that the sharing holds
 * there too.
 */
#include "entity/DeviceFrame.h"
#include "entity/DeviceFrameHeader.h"
#include "support/AllocatedBytes.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <climits>
#include <cstdlib>
#include <cstring>

using Hv::Entity::DeviceFrame;
using Hv::Entity::DeviceFrameHeader;

namespace
{
using Test::AllocatedBytes;

// Consecutive byte values, so a copy that is shifted or too short differs from the expected bytes.
QByteArray Pattern(int size, char first)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

// Borrows the array's storage. A temporary passed in lives until the end of the full expression,
// which is long enough for a fill call that copies at once.
const uchar* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

// Takes a deep copy, so later writes to the frame do not alter it. count is not checked and must
// not exceed the buffer.
QByteArray Pixels(const DeviceFrame& frame, int count)
{
    return QByteArray(reinterpret_cast<const char*>(frame.GetPixels()), count);
}

// Receives frames on its own thread, as the buffer and the recorder do.
class Receiver : public QObject
{
    Q_OBJECT
public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame)
    {
        // Only this copy writes: the sender must see the key, proving the metadata is shared.
        frame.Metadata.Add(QStringLiteral("Seen"), QStringLiteral("yes"));
        // The address travels as a number, which a signal can carry without registering a pointer
        // type. value(0) gives 0 instead of failing when there are no timestamps. Emitting after
        // the Add tells the sender that the key is already there.
        emit Received(quint64(quintptr(frame.GetPixels())), frame.Timestamps.value(0), frame.Id);
    }
signals:
    void Received(quint64 pixels, quint64 time, qint64 id);
};

class Producer : public QObject
{
    Q_OBJECT
signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
};
} // namespace

class tst_DeviceFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void DefaultFrameIsEmpty();
    void CopiesShareBufferAndMetadataButNotTimestamps();
    void AssignmentSharesAndSelfAssignmentKeepsFrame();
    void InitializeFrameGivesCopyItsOwnBuffer();
    void InitializeFrameRefusesEmptySize_data();
    void InitializeFrameRefusesEmptySize();
    void LastCopyFreesPixels();
    void FramesCrossThreadsInQueuedSignals();
    void FillFrameCopiesWholePicture();
    void FillFrameChecksBounds_data();
    void FillFrameChecksBounds();
    void FillFrameRefusesSizeBeyondBuffer();
    void AttachFrameTakesBuffer();
    void AttachFrameRefusesNullOrEmptyFrame();
    void HeaderIsSharedAndAttachedOnce();
    void HeaderBufferChecksBounds();

private:
    QTemporaryDir _folder;
};

void tst_DeviceFrame::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    // Files created under relative names land in the temporary folder, which is removed with the
    // test object.
    QVERIFY(QDir::setCurrent(_folder.path()));
    // A queued signal stores copies of its arguments through the meta-type system, so the frame
    // type has to be known there before the thread test runs.
    qRegisterMetaType<DeviceFrame>("DeviceFrame");
}

void tst_DeviceFrame::DefaultFrameIsEmpty()
{
    const DeviceFrame frame;
    QCOMPARE(frame.Kind, 0);
    QCOMPARE(frame.Size, 0);
    QCOMPARE(frame.Width, 0);
    QCOMPARE(frame.Height, 0);
    QCOMPARE(frame.Id, qint64(0));
    QVERIFY(frame.Timestamps.isEmpty());
    QVERIFY(frame.Metadata.IsEmpty());
    QVERIFY(frame.GetPixels() == nullptr);
    QVERIFY(frame.Header.isNull());

    // Each default frame has metadata of its own.
    DeviceFrame other;
    other.Metadata.Add(QStringLiteral("Result"), QStringLiteral("1"));
    QVERIFY(!frame.Metadata.IsExist(QStringLiteral("Result")));
}

void tst_DeviceFrame::CopiesShareBufferAndMetadataButNotTimestamps()
{
    DeviceFrame source;
    source.Kind = 1;
    source.Width = 4;
    source.Height = 2;
    QVERIFY(source.InitializeFrame(4 * 2 * 3));
    source.Timestamps.append(1700000000123456ULL);
    source.Id = 42;

    DeviceFrame copy(source);
    QCOMPARE(copy.Kind, 1);
    QCOMPARE(copy.Size, 24);
    QCOMPARE(copy.Width, 4);
    QCOMPARE(copy.Height, 2);
    QCOMPARE(copy.Id, qint64(42));
    QCOMPARE(copy.Timestamps, QList<quint64>{1700000000123456ULL});
    QVERIFY(copy.GetPixels() == source.GetPixels());

    copy.Metadata.Add(QStringLiteral("Result"), QStringLiteral("7.25"));
    QCOMPARE(source.Metadata.GetString(QStringLiteral("Result")), QStringLiteral("7.25"));

    // Only the copy's list grows to two entries; the source must still have one.
    copy.Timestamps.append(1700000000200000ULL);
    copy.Kind = 4;
    QCOMPARE(source.Timestamps.size(), 1);
    QCOMPARE(source.Kind, 1);

    // The picture is one buffer: a write through the copy shows in the source.
    const QByteArray picture = Pattern(24, 'a');
    QVERIFY(copy.FillFrame(Bytes(picture)));
    QCOMPARE(Pixels(source, 24), picture);
}

void tst_DeviceFrame::AssignmentSharesAndSelfAssignmentKeepsFrame()
{
    DeviceFrame source;
    source.Id = 9;
    QVERIFY(source.InitializeFrame(6));
    source.Metadata.Add(QStringLiteral("Key"), QStringLiteral("value"));

    DeviceFrame target;
    QVERIFY(target.InitializeFrame(3));
    // The target already has a 3-byte buffer, so the assignment has to replace both Size and
    // pixels, not just fill empty fields.
    target = source;
    QCOMPARE(target.Id, qint64(9));
    QCOMPARE(target.Size, 6);
    QVERIFY(target.GetPixels() == source.GetPixels());
    QCOMPARE(target.Metadata.GetString(QStringLiteral("Key")), QStringLiteral("value"));

    uchar* const pixels = target.GetPixels();
    // Going through a reference keeps compilers from warning about the plain self-assignment. An
    // operator that let go of its own buffer before taking the other side's would lose the pixels
    // here.
    DeviceFrame& alias = target;
    target = alias;
    QVERIFY(target.GetPixels() == pixels);
    QCOMPARE(target.Size, 6);
    QCOMPARE(target.Metadata.GetString(QStringLiteral("Key")), QStringLiteral("value"));
}

void tst_DeviceFrame::InitializeFrameGivesCopyItsOwnBuffer()
{
    DeviceFrame source;
    QVERIFY(source.InitializeFrame(12));
    const QByteArray original = Pattern(12, 'A');
    QVERIFY(source.FillFrame(Bytes(original)));

    // The documented way to change pixels privately: own buffer, then fill from the shared one.
    DeviceFrame copy(source);
    // Called without a size it uses the Size copied from the source, 12, and detaches only this
    // copy's pixels.
    QVERIFY(copy.InitializeFrame());
    QVERIFY(copy.GetPixels() != source.GetPixels());
    QVERIFY(copy.FillFrame(source.GetPixels()));
    copy.GetPixels()[0] = 'z';
    QCOMPARE(Pixels(source, 12), original);
    // Byte 0 was changed to 'z', so the comparison starts at byte 1.
    QCOMPARE(Pixels(copy, 12).mid(1), original.mid(1));
}

void tst_DeviceFrame::InitializeFrameRefusesEmptySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sizeAfter");
    // Both sizes are refused and keep the ten-byte buffer, but they differ in Size: a zero is
    // stored, a negative number leaves the 10.
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -5 << 10;
}

void tst_DeviceFrame::InitializeFrameRefusesEmptySize()
{
    QFETCH(int, size);
    QFETCH(int, sizeAfter);

    DeviceFrame frame;
    // A new frame has Size 0, so there is no size to fall back on.
    QVERIFY(!frame.InitializeFrame());
    QVERIFY(frame.GetPixels() == nullptr);

    QVERIFY(frame.InitializeFrame(10));
    uchar* const pixels = frame.GetPixels();
    QVERIFY(pixels != nullptr);
    QVERIFY(!frame.InitializeFrame(size));
    QVERIFY(frame.GetPixels() == pixels);
    QCOMPARE(frame.Size, sizeAfter);
}

void tst_DeviceFrame::LastCopyFreesPixels()
{
    // 64 MiB, large enough that other allocations during the test do not blur the measurement.
    const int size = 64 * 1024 * 1024;
    const qint64 before = AllocatedBytes();
    {
        // Created with new so that the frame that made the buffer can be destroyed while its
        // copies live on.
        auto* first = new DeviceFrame;
        QVERIFY(first->InitializeFrame(size));
        std::memset(first->GetPixels(), 0x5a, size_t(size));
        DeviceFrame second(*first);
        DeviceFrame third;
        third = second;
        delete first;
        QVERIFY(AllocatedBytes() - before >= size);
        // Drops the second holder, leaving third as the only owner until the block ends.
        second = DeviceFrame();
        // Still readable through the last holder (the sanitizer build checks the access).
        QCOMPARE(third.GetPixels()[size - 1], uchar(0x5a));
    }
    // Half the size is allowed as slack for unrelated allocations; a leaked buffer would exceed it
    // clearly.
    QVERIFY2(AllocatedBytes() - before < size / 2, "the pixel buffer outlived its last frame");
}

void tst_DeviceFrame::FramesCrossThreadsInQueuedSignals()
{
    QThread thread;
    Receiver receiver;
    receiver.moveToThread(&thread);
    Producer sender;
    connect(&sender, &Producer::NewFrame, &receiver, &Receiver::OnNewFrame, Qt::QueuedConnection);
    QSignalSpy spy(&receiver, &Receiver::Received);
    thread.start();

    uchar* pixels = nullptr;
    {
        DeviceFrame frame;
        frame.Kind = 1;
        QVERIFY(frame.InitializeFrame(300));
        frame.Timestamps.append(1234567ULL);
        frame.Id = 77;
        pixels = frame.GetPixels();
        emit sender.NewFrame(frame);
        // Runs the event loop until Received arrives, at most five seconds. Only after that is the
        // metadata read, as the receiver adds the key before it emits.
        QVERIFY(spy.wait(5000));
        QCOMPARE(frame.Metadata.GetString(QStringLiteral("Seen")), QStringLiteral("yes"));
    }
    // The thread must have finished before the locals go: destroying a running QThread aborts the
    // program.
    thread.quit();
    QVERIFY(thread.wait(5000));

    QCOMPARE(spy.count(), 1);
    // Compared as a number only, since the sending frame is already gone.
    QCOMPARE(spy.at(0).at(0).value<quint64>(), quint64(quintptr(pixels)));
    QCOMPARE(spy.at(0).at(1).value<quint64>(), quint64(1234567));
    QCOMPARE(spy.at(0).at(2).value<qint64>(), qint64(77));
}

void tst_DeviceFrame::FillFrameCopiesWholePicture()
{
    DeviceFrame frame;
    QVERIFY(frame.InitializeFrame(9));
    const QByteArray whole = Pattern(9, '0');
    QVERIFY(frame.FillFrame(Bytes(whole)));
    QCOMPARE(Pixels(frame, 9), whole);

    const QByteArray part = QByteArrayLiteral("xyz");
    // The offset counts in the frame, not in the source: the first three bytes of part go to frame
    // bytes 6 to 8.
    QVERIFY(frame.FillFrame(Bytes(part), 6, 3));
    QCOMPARE(Pixels(frame, 9), whole.left(6) + part);
    // Writing nothing at the very end is allowed, whereas one byte at the end is refused in the
    // bounds table.
    QVERIFY(frame.FillFrame(Bytes(part), 9, 0));
}

void tst_DeviceFrame::FillFrameChecksBounds_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("nullSource");

    // The frame is 16 bytes.
    QTest::newRow("count past the end") << 0 << 17 << false;
    QTest::newRow("offset plus count past the end") << 10 << 7 << false;
    QTest::newRow("offset at the end") << 16 << 1 << false;
    QTest::newRow("negative offset") << -1 << 4 << false;
    QTest::newRow("negative count") << 2 << -1 << false;
    // Added as ints, INT_MAX + 2 would typically wrap to a negative number and slip under a plain
    // comparison with Size.
    QTest::newRow("sum overflows int") << INT_MAX << 2 << false;
    QTest::newRow("huge count") << 1 << INT_MAX << false;
    QTest::newRow("null source") << 0 << 4 << true;
}

void tst_DeviceFrame::FillFrameChecksBounds()
{
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(bool, nullSource);

    DeviceFrame frame;
    QVERIFY(frame.InitializeFrame(16));
    const QByteArray original = Pattern(16, 'a');
    QVERIFY(frame.FillFrame(Bytes(original)));

    // A source larger than anything asked for, so only the frame's bounds can stop the copy.
    const QByteArray source(64 * 1024 * 1024, 'X');
    QVERIFY(!frame.FillFrame(nullSource ? nullptr : Bytes(source), offset, count));
    QCOMPARE(Pixels(frame, 16), original);
}

void tst_DeviceFrame::FillFrameRefusesSizeBeyondBuffer()
{
    const QByteArray source(64, 'X');

    // A frame with a size but no buffer.
    DeviceFrame bufferless;
    bufferless.Size = 12;
    QVERIFY(!bufferless.FillFrame(Bytes(source)));
    QVERIFY(!bufferless.FillFrame(Bytes(source), 0, 1));

    // Size raised after the buffer was made: only the bytes the buffer really has may be written.
    DeviceFrame frame;
    QVERIFY(frame.InitializeFrame(8));
    frame.Size = 32;
    QVERIFY(!frame.FillFrame(Bytes(source)));
    // Bytes 4 to 11 fit the raised Size of 32 but not the real 8-byte buffer.
    QVERIFY(!frame.FillFrame(Bytes(source), 4, 8));
    QVERIFY(frame.FillFrame(Bytes(source), 0, 8));

    // A copy made before a larger buffer arrived keeps the smaller buffer's limit.
    DeviceFrame small;
    QVERIFY(small.InitializeFrame(4));
    DeviceFrame copy(small);
    copy.Size = 4096;
    QVERIFY(!copy.FillFrame(Bytes(source), 0, 5));
    QVERIFY(copy.FillFrame(Bytes(source), 0, 4));
}

void tst_DeviceFrame::AttachFrameTakesBuffer()
{
    DeviceFrame frame;
    // AttachFrame is given no length, so Size has to be set first and must match the allocation.
    frame.Size = 6;
    auto* buffer = static_cast<uchar*>(std::malloc(6));
    QVERIFY(buffer != nullptr);
    // From here the frame owns the buffer, and the test must not free it.
    QVERIFY(frame.AttachFrame(buffer));
    QVERIFY(frame.GetPixels() == buffer);
    QCOMPARE(frame.Size, 6);

    const QByteArray bytes = Pattern(6, 'k');
    QVERIFY(frame.FillFrame(Bytes(bytes)));
    QCOMPARE(Pixels(frame, 6), bytes);
    QVERIFY(!frame.FillFrame(Bytes(bytes), 1, 6));

    // The copy shares the attached buffer; the frames free it once between them.
    DeviceFrame copy(frame);
    QVERIFY(copy.GetPixels() == buffer);
}

void tst_DeviceFrame::AttachFrameRefusesNullOrEmptyFrame()
{
    DeviceFrame frame;
    QVERIFY(frame.InitializeFrame(6));
    uchar* const pixels = frame.GetPixels();
    QVERIFY(!frame.AttachFrame(nullptr));
    QVERIFY(frame.GetPixels() == pixels);
    QCOMPARE(frame.Size, 6);

    // Without a size the buffer's length is unknown: refused, and the caller still owns it.
    DeviceFrame empty;
    auto* buffer = static_cast<uchar*>(std::malloc(6));
    QVERIFY(!empty.AttachFrame(buffer));
    QVERIFY(empty.GetPixels() == nullptr);
    // Allowed only because the attach was refused; after a successful one this would free the
    // buffer twice.
    std::free(buffer);
}

void tst_DeviceFrame::HeaderIsSharedAndAttachedOnce()
{
    DeviceFrame frame;
    auto* header = new DeviceFrameHeader;
    QCOMPARE(header->Kind, 1);
    QCOMPARE(header->Size, 0);
    frame.AttachHeader(header);
    // Attaching the same pointer again must not create a second owner, or the header would be
    // deleted twice.
    frame.AttachHeader(header);
    QVERIFY(frame.Header.data() == header);

    DeviceFrame copy(frame);
    QVERIFY(copy.Header.data() == header);
    copy.Header->First = 3;
    QCOMPARE(frame.Header->First, 3);

    // Null detaches the header from this frame only; the copy keeps it alive.
    frame.AttachHeader(nullptr);
    QVERIFY(frame.Header.isNull());
    QVERIFY(copy.Header.data() == header);
}

void tst_DeviceFrame::HeaderBufferChecksBounds()
{
    DeviceFrameHeader header;
    QVERIFY(!header.InitializeHeader());
    QVERIFY(!header.FillHeader(Bytes(QByteArrayLiteral("abcd"))));
    QVERIFY(header.InitializeHeader(4));
    const QByteArray bytes = QByteArrayLiteral("abcdefgh");
    // Copies as many bytes as Size says, 4 of the 8 offered.
    QVERIFY(header.FillHeader(Bytes(bytes)));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(header.GetData()), 4), bytes.left(4));
    QVERIFY(header.FillHeader(Bytes(bytes), 2, 2));
    // Offset 2 plus 3 bytes ends at 5, one past the buffer.
    QVERIFY(!header.FillHeader(Bytes(bytes), 2, 3));
    QVERIFY(!header.FillHeader(Bytes(bytes), -1, 1));
    QVERIFY(!header.FillHeader(nullptr, 0, 1));
    QVERIFY(!header.AttachHeader(nullptr));

    // A copy takes the numbers only, so it has nothing to write into.
    header.Second = 5;
    DeviceFrameHeader copy(header);
    QCOMPARE(copy.Size, 4);
    QCOMPARE(copy.Second, 5);
    QVERIFY(copy.GetData() == nullptr);
    QVERIFY(!copy.FillHeader(Bytes(bytes)));

    auto* buffer = static_cast<uchar*>(std::malloc(4));
    // The copied Size of 4 tells the header how long the attached buffer is, and ownership passes
    // to it.
    QVERIFY(copy.AttachHeader(buffer));
    QVERIFY(copy.FillHeader(Bytes(bytes)));
    QVERIFY(copy.GetData() == buffer);
}

// Creates a QCoreApplication without a GUI, which the event loop in the thread test relies on.
QTEST_GUILESS_MAIN(tst_DeviceFrame)
#include "tst_DeviceFrame.moc"
