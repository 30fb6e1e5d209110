/*
 * Checks how device metadata records share their storage. A DeviceMetaLine reads and writes its
 * fields in a Bucket of keyed values, and a DeviceMeta carries a source name with a list of such
 * records. The tests copy or assign lines and sets, write through one of them and read through
 * another: lists turn out to be separate, while the data behind a record is shared. Other cases
 * read from an empty Bucket and look at the keys an assignment leaves behind. Qt Test runs
 * initTestCase before the other slots.
 */
#include "entity/Bucket.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaData.h"
#include "entity/DeviceMetaLine.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaData;
using Hv::Entity::DeviceMetaLine;

namespace
{
// A calibration line as the calculator exports it.
DeviceMetaLine Line(const QString& name, int category, int x0, int y0, int x1, int y1)
{
    DeviceMetaLine line;
    // Always 3, so a line made here can be told from one whose type was never set, which reads as
    // 0.
    line.Type = 3;
    line.Name = name;
    line.Category = category;
    line.X0 = x0;
    line.Y0 = y0;
    line.X1 = x1;
    line.Y1 = y1;
    return line;
}
} // namespace

class tst_DeviceMeta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void LineReadBackFromItems();
    void LineOverEmptyBucket();
    void CopiedSetKeepsItsItemsButSharesTheirData();
    void RecordsNeverViewAnotherRecord();
    void AssignmentSharesAndWritesKeysAsText();

private:
    // Deleted from disk together with the test object, so it outlasts every test slot.
    QTemporaryDir _folder;
};

void tst_DeviceMeta::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    // From here on relative paths resolve inside the temporary folder.
    QVERIFY(QDir::setCurrent(_folder.path()));
}

void tst_DeviceMeta::LineReadBackFromItems()
{
    DeviceMeta meta;
    QCOMPARE(meta.Source, QString());
    QVERIFY(meta.Items.isEmpty());

    meta.Source = QStringLiteral("Calculator");
    DeviceMetaLine reference = Line(QStringLiteral("Reference"), 1, 10, 20, 30, 40);
    meta.Items.append(reference);
    meta.Items.append(Line(QStringLiteral("Scale"), 2, -5, 6, 700, 800));

    // What a queued signal does with the set.
    const DeviceMeta carried = QVariant::fromValue(meta).value<DeviceMeta>();
    QCOMPARE(carried.Source, QStringLiteral("Calculator"));
    QCOMPARE(carried.Items.size(), 2);
    QCOMPARE(int(carried.Items.at(0).Type), 3);
    QCOMPARE(int(carried.Items.at(1).Type), 3);

    // An item becomes readable as a line by building one over it. The casts turn each field into a
    // plain int or QString, since QCOMPARE wants the same type on both sides.
    const DeviceMetaLine first(carried.Items.at(0));
    QCOMPARE(QString(first.Name), QStringLiteral("Reference"));
    QCOMPARE(int(first.Category), 1);
    QCOMPARE(int(first.X0), 10);
    QCOMPARE(int(first.Y0), 20);
    QCOMPARE(int(first.X1), 30);
    QCOMPARE(int(first.Y1), 40);

    const DeviceMetaLine second = carried.Items.at(1);
    QCOMPARE(QString(second.Name), QStringLiteral("Scale"));
    QCOMPARE(int(second.Category), 2);
    QCOMPARE(int(second.X0), -5);
    QCOMPARE(int(second.Y0), 6);
    QCOMPARE(int(second.X1), 700);
    QCOMPARE(int(second.Y1), 800);

    // A line built over an item writes into that item, and into the line that was appended.
    DeviceMetaLine view(meta.Items[0]);
    // The carried set has been through a QVariant, yet its record still uses the same data, so 99
    // replaces 30 there too.
    view.X1 = 99;
    QCOMPARE(int(reference.X1), 99);
    QCOMPARE(int(DeviceMetaLine(carried.Items.at(0)).X1), 99);
}

void tst_DeviceMeta::LineOverEmptyBucket()
{
    const Bucket empty;
    // Keys that are missing read as 0, or as a null string for Name.
    const DeviceMetaLine line(empty);
    QCOMPARE(int(line.Type), 0);
    QCOMPARE(int(line.Category), 0);
    QCOMPARE(int(line.X0), 0);
    QCOMPARE(int(line.Y0), 0);
    QCOMPARE(int(line.X1), 0);
    QCOMPARE(int(line.Y1), 0);
    QVERIFY(QString(line.Name).isNull());
    // Reading leaves the data as it was.
    QVERIFY(empty.IsEmpty());

    const DeviceMetaLine made;
    QCOMPARE(int(made.Type), 0);
    QVERIFY(made.IsEmpty());
}

void tst_DeviceMeta::CopiedSetKeepsItsItemsButSharesTheirData()
{
    DeviceMeta first;
    first.Items.append(Line(QStringLiteral("Reference"), 1, 1, 2, 3, 4));

    DeviceMeta second(first);
    second.Items.append(Line(QStringLiteral("Scale"), 2, 5, 6, 7, 8));
    QCOMPARE(first.Items.size(), 1);
    QCOMPARE(second.Items.size(), 2);

    // The line is a temporary, but its write lands in the shared data: first now reads 42 where it
    // was given 2.
    DeviceMetaLine(second.Items[0]).Y0 = 42;
    QCOMPARE(int(DeviceMetaLine(first.Items.at(0)).Y0), 42);

    DeviceMeta third;
    third = first;
    third.Items.clear();
    QCOMPARE(first.Items.size(), 1);
}

void tst_DeviceMeta::RecordsNeverViewAnotherRecord()
{
    // Each copy reads through views of its own: the sanitizer build catches a view
    // left pointing at a record that is gone.
    auto* original = new DeviceMetaLine(Line(QStringLiteral("Reference"), 1, 11, 12, 13, 14));
    const DeviceMetaLine copy(*original);
    auto* meta = new DeviceMeta;
    meta->Items.append(*original);
    DeviceMeta kept(*meta);
    // Appending while meta still exists gives kept a list of its own, so deleting meta must not
    // take the records along.
    kept.Items.append(DeviceMetaData());
    delete original;
    delete meta;

    QCOMPARE(int(copy.X0), 11);
    QCOMPARE(QString(copy.Name), QStringLiteral("Reference"));
    QCOMPARE(int(kept.Items.at(0).Type), 3);
    // copy and kept took the record over from original by different routes and still share one set
    // of data, so the 4 written here is read through copy.
    kept.Items[0].Type = 4;
    QCOMPARE(int(copy.Type), 4);
}

void tst_DeviceMeta::AssignmentSharesAndWritesKeysAsText()
{
    Bucket data;
    data.Add(QStringLiteral("Name"), QStringLiteral("Scale"));
    data.Add(QStringLiteral("X0"), QStringLiteral("7"));
    const DeviceMetaLine source(data);

    DeviceMetaLine target = Line(QStringLiteral("Reference"), 1, 1, 1, 1, 1);
    // Type and Y1 are absent from data. After the assignment both are there as the text 0, not as
    // the 3 and 1 that target held before.
    target = source;
    QCOMPARE(QString(target.Name), QStringLiteral("Scale"));
    QCOMPARE(int(target.X0), 7);
    // The target now shares the source's data, and every key holds text.
    QCOMPARE(data.GetString(QStringLiteral("Type")), QStringLiteral("0"));
    QCOMPARE(data.GetString(QStringLiteral("Y1")), QStringLiteral("0"));
    target.X1 = 5;
    QCOMPARE(data.GetInt(QStringLiteral("X1")), 5);

    DeviceMetaData item;
    item = DeviceMetaData(data);
    // Type stood at 0 in data after the assignment above. The write through item changes it to 3,
    // so a record assigned from a temporary is tied to data as well.
    item.Type = 3;
    QCOMPARE(data.GetInt(QStringLiteral("Type")), 3);
}

QTEST_GUILESS_MAIN(tst_DeviceMeta)
#include "tst_DeviceMeta.moc"
