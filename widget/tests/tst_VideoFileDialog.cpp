// The video file dialog on real widgets: its embedded Qt file dialog, the
// details table as answers arrive (healthy, damaged, not yet read, late for
// another file, incomplete), and OpenVideoFile run modally in a folder of two
// recordings, driven by a timer as an operator would: highlight, read the
// details, open, or press Escape; and a long path that leaves the dialog narrow.

#include "ElidedLabel.h"
#include "VideoFileDialog.h"
#include "ViewTestSupport.h"

#include "tool/Initializer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <ctime>
#include <functional>

using Hv::Entity::Bucket;
using Hv::Setting::VideoFileParameters;
using Hv::Widget::VideoFileDialog;

namespace
{
// A record as the recordings index answers it: "key=value" pairs and a number
// of sections under "Content".
VideoFileParameters Record(const QString& keys, int sections)
{
    Bucket bucket;
    // Each pair is cut at its first "=": the key is what stands before it, the value all that
    // follows, so "EndTime=" gives an empty value. SkipEmptyParts lets an empty string or a
    // trailing ";" add nothing.
    for (const QString& pair : keys.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        bucket.Add(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    // A negative count leaves "Content" out altogether, while 0 adds it empty. Answers_data() uses
    // both.
    if (sections >= 0)
    {
        Bucket content;
        for (int i = 0; i < sections; ++i)
            content.AddCategory(QStringLiteral("Item %1").arg(i));
        bucket.AddCategory(QStringLiteral("Content"), content);
    }
    return VideoFileParameters(bucket);
}

QStringList Row(QTableWidget* table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells.append(table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
    return cells;
}

// Without details to show, the dialog puts the same words in all four columns, so such a row is
// expected as one text four times.
QStringList Four(const QString& text)
{
    return QStringList({text, text, text, text});
}

// The slot is called by its name, so QVERIFY fails if the name or the argument type no longer
// fits. Dialog and caller share a thread, so the call is direct and its effects are in place on
// return.
void Highlight(VideoFileDialog* dialog, const QString& path)
{
    QVERIFY(QMetaObject::invokeMethod(dialog, "OnCurrentChanged", Q_ARG(QString, path)));
}

} // namespace

// What OpenVideoFile expects of its parent: a look-up slot and an answer signal.
// The answer comes back queued, as it would from the controller's thread.
class InfoParent : public QWidget
{
    Q_OBJECT

public:
    // Paths in the order they were asked for, read once the modal call is over.
    QStringList Requests;
    // Number of sections in each answer. OpenVideoFileReturnsChosenPath() waits for the text "3"
    // in the table's last column, so change both together.
    int Sections = 3;

public slots:
    // Connected by name at run time: renaming this slot still compiles, but the dialog's requests
    // would no longer arrive.
    void OnVideoInfoRequested(QString path)
    {
        Requests.append(path);
        // Stamps are in microseconds: the start is 01/01/2020 12:00:00 UTC and the end 60 s later,
        // shown as 12:01:00. Path repeats the requested file, by which the dialog knows the answer
        // as its own.
        const VideoFileParameters answer = Record(
            QStringLiteral("Healty=true;Inspected=true;StartTime=1577880000000000;EndTime=1577880060000000;"
                           "Framerate=25;Path=") +
                path,
            Sections);
        // The lambda holds its own copy of the answer because it runs after this slot has
        // returned. With this as context, the call is dropped if the parent is gone by then.
        QMetaObject::invokeMethod(
            this, [this, answer] { emit VideoInfoReceived(answer); }, Qt::QueuedConnection);
    }

signals:
    // The type is written with its full namespace since connections by name compare signatures as
    // text.
    void VideoInfoReceived(Hv::Setting::VideoFileParameters parameters);
};

// The tests share one folder with two recordings, made once in initTestCase(), and build a dialog
// each. Those that use OpenVideoFile cannot act after calling it, as it returns only when the
// dialog closes. They call Drive() first, and its timer then fires inside the dialog's own event
// loop.
class tst_VideoFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void Form();
    void Answers_data();
    void Answers();
    void LateAnswerForAnotherFileDropped();
    void OpenVideoFileReturnsChosenPath();
    void OpenVideoFileEscapeReturnsEmpty_data();
    void OpenVideoFileEscapeReturnsEmpty();
    void LongPathLeavesTheDialogNarrow();

private:
    // Runs step on a 10 ms timer until it returns true (or 20 s pass).
    void Drive(const std::function<bool()>& step);

    // Deleted from disk with the test object. LongPathLeavesTheDialogNarrow() adds a further
    // folder to it.
    QTemporaryDir _folder;
    // Timer of the current Drive(), null in tests that do not drive a dialog. It has no parent, so
    // cleanup() must delete it.
    QTimer* _driver = nullptr;
};

void tst_VideoFileDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TZ", "UTC");
    // The C library reads TZ again here. The expected cell texts are in UTC and would shift in
    // another zone.
    tzset();
    Hv::Tool::Initializer::RegisterTypes();
    ConnectWarnings::Install();
    QVERIFY(_folder.isValid());
    // The names and the number of files matter, not the content: details come from Record(), and
    // the file is never read as a recording here.
    for (const char* name : {"a.kel", "b.kel"})
    {
        QFile file(_folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("recording");
    }
}

// QtTest calls this after each test and each data row, failed ones included. Deleting the timer
// here keeps it from firing later into a step whose captured locals no longer exist.
void tst_VideoFileDialog::cleanup()
{
    delete _driver;
    _driver = nullptr;
    // OpenVideoFile joins the dialog and its parent by name.
    const QStringList warnings = ConnectWarnings::Take();
    // A connection by name that finds no match merely prints a warning at run time. Checking the
    // collected warnings turns that into a failed test.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// Starts the timer and returns at once; the steps run when the caller enters OpenVideoFile. A step
// returning false is called again at the next tick, true stops the timer. The function is copied,
// but whatever it captures by reference must live until then.
void tst_VideoFileDialog::Drive(const std::function<bool()>& step)
{
    QElapsedTimer elapsed;
    elapsed.start();
    _driver = new QTimer();
    _driver->setInterval(10);
    // The copy of elapsed is taken after start(), so it counts from the call of Drive(). The timer
    // is its own context object, so deleting it also ends the connection.
    connect(_driver, &QTimer::timeout, _driver,
            [this, step, elapsed]
            {
                // Past the time limit the step is not called any more. The open dialog is
                // rejected, OpenVideoFile returns, and the test then fails on its own checks.
                if (elapsed.elapsed() > 20000)
                {
                    // Never leave a modal dialog hanging the test.
                    if (QWidget* modal = QApplication::activeModalWidget())
                        qobject_cast<QDialog*>(modal)->reject();
                }
                else if (!step())
                    return;
                _driver->stop();
            });
    _driver->start();
}

void tst_VideoFileDialog::Form()
{
    VideoFileDialog dialog(_folder.path(), QStringLiteral("Video"), QStringLiteral("kel"));
    QCOMPARE(dialog.objectName(), QStringLiteral("VideoFileDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Video"));
    QCOMPARE(dialog.size(), QSize(641, 477));
    QCOMPARE(dialog.GetSelectedFile(), QString());

    auto* files = dialog.findChild<QFileDialog*>();
    QVERIFY(files);
    // Both filters follow from the constructor's last two texts: "Video" and "kel" give "Video
    // (*.kel)", followed by the fixed entry for any file.
    QCOMPARE(files->nameFilters(),
             QStringList({QStringLiteral("Video (*.kel)"), QStringLiteral("Any files (*)")}));
    QCOMPARE(files->selectedNameFilter(), QStringLiteral("Video (*.kel)"));
    QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
    // Qt's own dialog is needed: a native one has no child widgets, such as "listView", for the
    // tests to find.
    QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(!files->isWindow());
    // Compared as folders and not as text, so another spelling of the same folder passes.
    QCOMPARE(QDir(files->directory()), QDir(_folder.path()));

    auto* layout = dialog.findChild<QVBoxLayout*>(QStringLiteral("DialogLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(files));
    QCOMPARE(layout->stretch(0), 1);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("VideoFileName"));
    QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget*>(label));
    QCOMPARE(label->text(), QStringLiteral("Select file to view details"));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("DetailsTable"));
    QCOMPARE(layout->itemAt(2)->widget(), static_cast<QWidget*>(table));
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(11, 11, 11, 11));

    // Row 0 holds the headings as ordinary cells and row 1 the values. Hence both real headers are
    // hidden, and the other tests read Row(table, 1).
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 4);
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContents);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 75);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(Row(table, 0), QStringList({QStringLiteral("Start time"), QStringLiteral("End time"),
                                         QStringLiteral("Framerate"), QStringLiteral("Sections")}));
}

// None of these answers carries a Path, so the dialog has no reason to drop one as meant for
// another file.
void tst_VideoFileDialog::Answers_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("sections");
    QTest::addColumn<QStringList>("cells");
    // What the label shows under the file's name once the answer is in.
    QTest::addColumn<QString>("note");

    const QStringList processing = Four(QStringLiteral("processing"));
    // The end lies 3723.999999 s after the start, that is 1 h 2 min 3 s and a fraction. The
    // fraction is cut, not rounded: 13:02:03 and not 13:02:04.
    QTest::newRow("healthy") << QStringLiteral("Healty=true;Inspected=true;StartTime=1577880000000000;"
                                               "EndTime=1577883723999999;Framerate=25")
                             << 3
                             << QStringList({QStringLiteral("01/01/2020 12:00:00"),
                                             QStringLiteral("01/01/2020 13:02:03"), QStringLiteral("25"),
                                             QStringLiteral("3")})
                             << QString();
    // Start time and section are present but not shown: a recording that was inspected and found
    // unhealthy gets the same words in all four cells.
    QTest::newRow("damaged") << QStringLiteral("Healty=false;Inspected=true;StartTime=1577880000000000") << 1
                             << Four(QStringLiteral("wrong format")) << QString();
    // Cut before its first whole frame: nothing in it plays.
    QTest::newRow("no whole frame") << QStringLiteral("Healty=false;Inspected=true;Error=4003;Frames=0") << 0
                                    << Four(QStringLiteral("wrong format")) << QString();
    // Unhealthy as well, but not inspected. That flag decides between "processing" and "wrong
    // format".
    QTest::newRow("not read yet") << QStringLiteral("Healty=false;Inspected=false") << 0 << processing
                                  << QString();
    QTest::newRow("no health at all") << QString() << -1 << processing << QString();
    // Missing stamps count as 0 and show as the start of 1970; missing frame rate and sections
    // show as 0. A missing "Inspected" does not hold a healthy answer back.
    QTest::newRow("healthy, nothing else")
        << QStringLiteral("Healty=true") << -1
        << QStringList({QStringLiteral("01/01/1970 00:00:00"), QStringLiteral("01/01/1970 00:00:00"),
                        QStringLiteral("0"), QStringLiteral("0")})
        << QString();
    // Words and empty values where numbers belong end up as 0, the same as missing keys.
    QTest::newRow("healthy, no numbers")
        << QStringLiteral("Healty=true;StartTime=soon;EndTime=;Framerate=fast") << 0
        << QStringList({QStringLiteral("01/01/1970 00:00:00"), QStringLiteral("01/01/1970 00:00:00"),
                        QStringLiteral("0"), QStringLiteral("0")})
        << QString();
    // A recording cut short: shown as playable, with its frames and their length.
    QTest::newRow("cut short") << QStringLiteral(
                                      "Healty=true;Inspected=true;Error=4003;StartTime=1577880000000000;"
                                      "EndTime=1577880003360000;Framerate=25;Frames=85")
                               << 1
                               << QStringList({QStringLiteral("01/01/2020 12:00:00"),
                                               QStringLiteral("01/01/2020 12:00:03"), QStringLiteral("25"),
                                               QStringLiteral("1")})
                               << QStringLiteral("\ncut short: 85 frames, 00:00:03.400");
    // The length in the note is frames divided by frame rate: in the row above, 85 / 25 = 3.4 s,
    // although EndTime is just 3.36 s after the start. Without a rate there is no length, and the
    // note ends after the frames.
    QTest::newRow("cut short, no frame rate")
        << QStringLiteral("Healty=true;Inspected=true;Error=4003;Frames=3") << 1
        << QStringList({QStringLiteral("01/01/1970 00:00:00"), QStringLiteral("01/01/1970 00:00:00"),
                        QStringLiteral("0"), QStringLiteral("1")})
        << QStringLiteral("\ncut short: 3 frames");
}

void tst_VideoFileDialog::Answers()
{
    QFETCH(QString, keys);
    QFETCH(int, sections);
    QFETCH(QStringList, cells);

    VideoFileDialog dialog(_folder.path(), QStringLiteral("Video"), QStringLiteral("kel"));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("DetailsTable"));
    QSignalSpy requests(&dialog, &VideoFileDialog::VideoInfoRequested);
    const QString path = _folder.filePath(QStringLiteral("a.kel"));
    Highlight(&dialog, path);
    // One highlight makes exactly one request, with the path unchanged. The label and the
    // "processing" row are in place before any answer comes.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), path);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("VideoFileName"))->text(), path);
    QCOMPARE(Row(table, 1), Four(QStringLiteral("processing")));

    dialog.OnVideoInfoReceived(Record(keys, sections));
    QCOMPARE(Row(table, 1), cells);
    // Answers fill row 1; the headings above must survive.
    QCOMPARE(Row(table, 0).at(0), QStringLiteral("Start time"));
    QFETCH(QString, note);
    // With an empty note the label must still show the bare path.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("VideoFileName"))->text(), path + note);
}

// Answers can come back after the operator has moved on to another file, so the dialog has to
// match each one to the file highlighted now.
void tst_VideoFileDialog::LateAnswerForAnotherFileDropped()
{
    VideoFileDialog dialog(_folder.path(), QStringLiteral("Video"), QStringLiteral("kel"));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("DetailsTable"));
    const QString first = _folder.filePath(QStringLiteral("a.kel"));
    const QString second = _folder.filePath(QStringLiteral("b.kel"));
    const QString healthy =
        QStringLiteral("Healty=true;StartTime=1577880000000000;EndTime=1577880000000000;");

    Highlight(&dialog, first);
    Highlight(&dialog, second);
    QCOMPARE(Row(table, 1), Four(QStringLiteral("processing")));
    // If this answer for a.kel were taken, the row would show 24 and 1. It must stay at
    // "processing" because b.kel is highlighted.
    dialog.OnVideoInfoReceived(Record(healthy + QStringLiteral("Framerate=24;Path=") + first, 1));
    QCOMPARE(Row(table, 1), Four(QStringLiteral("processing")));

    // The same file written another way is the same file.
    dialog.OnVideoInfoReceived(Record(
        healthy + QStringLiteral("Framerate=30;Path=") + _folder.path() + QStringLiteral("/./b.kel"), 2));
    // The times are alike in all the answers of this test, so the last two cells alone tell which
    // one is shown.
    QCOMPARE(Row(table, 1).mid(2), QStringList({QStringLiteral("30"), QStringLiteral("2")}));

    // An answer that names no file shows as it comes.
    dialog.OnVideoInfoReceived(Record(healthy + QStringLiteral("Framerate=50"), 4));
    // It also replaces details that are already on display: 30 and 2 become 50 and 4.
    QCOMPARE(Row(table, 1).mid(2), QStringList({QStringLiteral("50"), QStringLiteral("4")}));
}

// The driver goes through three stages: 0 waits for the listing and highlights b.kel, 1 waits for
// the details and opens, 2 waits for the dialog to be gone. It returns between stages so that the
// dialog's event loop can run and deliver the queued answer.
void tst_VideoFileDialog::OpenVideoFileReturnsChosenPath()
{
    InfoParent parent;
    const QString chosen = _folder.filePath(QStringLiteral("b.kel"));
    QStringList shown;
    int stage = 0;
    Drive(
        [&]() -> bool
        {
            // Done once the dialog has closed; until then the watchdog stays on, so a dialog
            // that ignores the Open fails the test instead of hanging it.
            auto* dialog = qobject_cast<VideoFileDialog*>(QApplication::activeModalWidget());
            if (stage == 2)
                return !dialog;
            if (!dialog)
                return false;
            auto* files = dialog->findChild<QFileDialog*>();
            auto* list = files->findChild<QListView*>(QStringLiteral("listView"));
            auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
            if (!model)
                return false;
            if (stage == 0)
            {
                // The folder is read in the background: wait until the file is listed.
                const QModelIndex index = model->index(chosen);
                // A valid index is not enough, since the model can give one for an existing path
                // before it has listed the folder. Two rows mean that both recordings are in.
                if (!index.isValid() || model->rowCount(index.parent()) < 2)
                    return false;
                list->setCurrentIndex(index);
                stage = 1;
                return false;
            }
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("DetailsTable"));
            // Column 3 shows the sections, and "3" is what InfoParent answers. Until then the cell
            // has no item or says "processing".
            if (!table->item(1, 3) || table->item(1, 3)->text() != QLatin1String("3"))
                return false;
            shown = Row(table, 1);
            // The operator's Open on the highlighted file. (selectFile would clear the list's
            // selection and, while the name field has the focus, leave the field empty: Open
            // then only shows the folder again.)
            list->setCurrentIndex(model->index(chosen));
            // accept() is protected in QFileDialog, so it is called by name.
            QMetaObject::invokeMethod(files, "accept");
            stage = 2;
            return false;
        });

    // All stages of the driver run inside this call.
    const QString path = VideoFileDialog::OpenVideoFile(&parent, _folder.path(), QStringLiteral("Video"),
                                                        QStringLiteral("kel"));
    QVERIFY2(QFileInfo(path) == QFileInfo(chosen), qPrintable(path));
    // The number of requests is left open; the chosen file must be among them.
    QVERIFY(parent.Requests.contains(chosen));
    QCOMPARE(shown, QStringList({QStringLiteral("01/01/2020 12:00:00"), QStringLiteral("01/01/2020 12:01:00"),
                                 QStringLiteral("25"), QStringLiteral("3")}));
    // The dialog is gone with the call.
    QVERIFY(parent.findChildren<VideoFileDialog*>().isEmpty());
}

void tst_VideoFileDialog::OpenVideoFileEscapeReturnsEmpty_data()
{
    QTest::addColumn<bool>("existingFolder");
    QTest::newRow("recordings folder") << true;
    QTest::newRow("missing folder") << false;
}

void tst_VideoFileDialog::OpenVideoFileEscapeReturnsEmpty()
{
    QFETCH(bool, existingFolder);
    InfoParent parent;
    bool escaped = false;
    Drive(
        [&]() -> bool
        {
            // Pressed until the dialog has closed, as the operator would.
            auto* dialog = qobject_cast<VideoFileDialog*>(QApplication::activeModalWidget());
            // No dialog means one of two things: not open yet, with escaped false, so the timer
            // goes on; or closed after the key, with escaped true, so it stops.
            if (!dialog)
                return escaped;
            // The key goes to the embedded file dialog, not to the dialog around it. Escape there
            // must close the whole dialog, not just hide the inner part.
            QTest::keyClick(dialog->findChild<QFileDialog*>(), Qt::Key_Escape);
            escaped = true;
            return false;
        });
    // No test makes this folder, so the second row opens the dialog on a path that does not exist.
    const QString folder =
        existingFolder ? _folder.path() : _folder.filePath(QStringLiteral("no/such/folder"));
    const QString path =
        VideoFileDialog::OpenVideoFile(&parent, folder, QStringLiteral("Video"), QStringLiteral("kel"));
    // Without this check, a dialog that closed by itself would pass too, as it also returns an
    // empty path.
    QVERIFY(escaped);
    QCOMPARE(path, QString());
}

void tst_VideoFileDialog::LongPathLeavesTheDialogNarrow()
{
    // A recording in a folder of 200 characters, under a name of 200 characters.
    const QString folder = _folder.filePath(LongName(200));
    QVERIFY(QDir().mkpath(folder));
    // 196 characters and ".kel" make up the 200. The length is spread over a folder and a file
    // because common file systems limit a single name to 255.
    const QString path = folder + QLatin1Char('/') + LongName(196) + QStringLiteral(".kel");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    VideoFileDialog dialog(folder, QStringLiteral("Video"), QStringLiteral("kel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Settle();
    // Less than a 1366 x 768 screen's width, the folder shown or not.
    const int smallest = dialog.minimumSizeHint().width();
    QVERIFY2(smallest < 1366, qPrintable(QString::number(smallest)));

    Highlight(&dialog, path);
    Settle();
    // Equal, not merely below the limit: a highlighted path must not add a single pixel to the
    // smallest width.
    QCOMPARE(dialog.minimumSizeHint().width(), smallest);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("VideoFileName"));
    // The label keeps the full path as its text and shortens what it draws, so text() cannot tell
    // whether the path was cut. ShownText() below can.
    QCOMPARE(label->text(), path);
    QCOMPARE(label->toolTip(), path);
    // The end of the file's name stays in sight.
    auto* elided = qobject_cast<Hv::Widget::ElidedLabel*>(label);
    QVERIFY(elided);
    const QString shown = elided->ShownText();
    // The ellipsis, U+2026, proves that the path was shortened. The last 8 characters, four of the
    // name and ".kel", prove that the cut is not at the end.
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.endsWith(path.right(8)), qPrintable(shown));
}

QTEST_MAIN(tst_VideoFileDialog)
#include "tst_VideoFileDialog.moc"
