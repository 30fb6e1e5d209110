/*
 * Compares ModuleVersion's answers for two groups of paths: modules in the build's output folder
 * along with Qt libraries and missing files, and small files written into a temporary folder with
 * the stamp in a known place or shape. Each test function runs once per row of its _data partner.
 * In the second group Write has to create the file before the lookup, and an empty string is the
 * expected answer wherever no valid version can be found.
 */
#include "moduleversion/ModuleVersion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Hv::Platform::ModuleVersion;

namespace
{
// Both macros must be defined by the build as string literals.
const QString BinDir = QStringLiteral(KELVARO_BIN_DIR);
const QString Stamped = QStringLiteral(KELVARO_STAMPED_VERSION);

QString QtExpected()
{
    return QString::fromLatin1(qVersion()) + QStringLiteral(".0");
}
} // namespace

// The file version of the program's modules, read from the files the way the
// about page asks for them: "<program folder>/<name>".
class ModuleVersionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void builtModules_data();
    void builtModules();
    void filesWrittenHere_data();
    void filesWrittenHere();

private:
    void Write(const QString& fileName, const QByteArray& content);

    QTemporaryDir _folder;
};

void ModuleVersionTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
    // Three dots mean four numbers. A stamp of another form is read as no version, so the rows for
    // built modules could not match.
    QCOMPARE(Stamped.count(QLatin1Char('.')), 3);
}

void ModuleVersionTest::builtModules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("version");

    QTest::newRow("HvCore") << BinDir + QStringLiteral("/HvCore") << Stamped;
    QTest::newRow("SerialLink") << BinDir + QStringLiteral("/SerialLink") << Stamped;
    // The lookup's own file holds the stamp's prefix as a constant as well.
    QTest::newRow("ModuleVersion") << BinDir + QStringLiteral("/ModuleVersion") << Stamped;
    // Found as the first candidate, the path exactly as given.
    QTest::newRow("file name as given") << BinDir + QStringLiteral("/libHvCore.so") << Stamped;
    // The program folder in front is ignored for Qt names; the file comes from Qt's own library
    // folder.
    QTest::newRow("Qt5Core") << BinDir + QStringLiteral("/Qt5Core") << QtExpected();
    QTest::newRow("Qt5Network") << BinDir + QStringLiteral("/Qt5Network") << QtExpected();
    // A Qt name without a library answers empty and does not fall back to the stamp search.
    QTest::newRow("Qt5 library that does not exist") << BinDir + QStringLiteral("/Qt5NoSuchPart") << QString();
    QTest::newRow("outside module without a file") << BinDir + QStringLiteral("/Fennick") << QString();
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/folder/HvCore") << QString();
    QTest::newRow("empty") << QString() << QString();
    // A file without the stamp: the test program itself.
    QTest::newRow("file without a stamp") << QCoreApplication::applicationFilePath() << QString();
}

void ModuleVersionTest::builtModules()
{
    QFETCH(QString, path);
    QFETCH(QString, version);
    QCOMPARE(ModuleVersion(path), version);
}

void ModuleVersionTest::filesWrittenHere_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("version");

    // Joined at run time, so these two literals do not put the whole prefix into this program's
    // file, which the "file without a stamp" row searches.
    const QByteArray prefix = QByteArrayLiteral("KELVARO-FILE-") + QByteArrayLiteral("VERSION:");
    const QByteArray filler(100000, 'x');
    // The explicit length of 8 covers seven characters and the NUL that has to close the version.
    QTest::newRow("stamp in a library file") << QStringLiteral("libStamped.so")
                                             << filler + prefix + QByteArray("2.3.4.5\0", 8) + filler
                                             << QStringLiteral("2.3.4.5");
    // Without "lib" in the file name the second candidate is missing, and the third one, path plus
    // ".so", is found.
    QTest::newRow("found as <path>.so") << QStringLiteral("Dotted.so")
                                        << prefix + QByteArray("7.0.0.1\0", 8) << QStringLiteral("7.0.0.1");
    // The closing NUL is the file's last byte, so the bounds must allow reading right up to the
    // end.
    QTest::newRow("at the very end") << QStringLiteral("libEnd.so") << filler + prefix + QByteArray("1.2.3.4\0", 8)
                                     << QStringLiteral("1.2.3.4");
    QTest::newRow("prefix alone, then a real stamp")
        << QStringLiteral("libTwice.so") << prefix + QByteArray("\0", 1) + filler + prefix + QByteArray("9.8.7.6\0", 8)
        << QStringLiteral("9.8.7.6");
    QTest::newRow("no stamp") << QStringLiteral("libPlain.so") << filler << QString();
    // The NUL comes after two dots where three are required.
    QTest::newRow("three numbers") << QStringLiteral("libThree.so") << prefix + QByteArray("1.2.3\0", 6) << QString();
    // Built without a length, so the NUL is left out and the digits run into the end of the file.
    QTest::newRow("cut off") << QStringLiteral("libCut.so") << filler + prefix + QByteArray("1.2.3.4") << QString();
    // The fourth number is followed by a letter where the NUL should be.
    QTest::newRow("not ended") << QStringLiteral("libLong.so") << prefix + QByteArray("1.2.3.45x\0", 10) << QString();
    QTest::newRow("empty file") << QStringLiteral("libEmpty.so") << QByteArray() << QString();
}

void ModuleVersionTest::filesWrittenHere()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, version);
    Write(fileName, content);
    // Turns "libStamped.so" into "Stamped" and "Dotted.so" into "Dotted", so ModuleVersion has to
    // work out the prefix and suffix itself.
    QString name = fileName;
    name.remove(QStringLiteral(".so"));
    if (name.startsWith(QLatin1String("lib")))
        name.remove(0, 3);
    QCOMPARE(ModuleVersion(_folder.filePath(name)), version);
}

void ModuleVersionTest::Write(const QString& fileName, const QByteArray& content)
{
    // Leaving this function closes the file, which flushes the content before the lookup opens it.
    // A failed check returns only from here, and the caller still goes on to its comparison.
    QFile file(_folder.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

QTEST_GUILESS_MAIN(ModuleVersionTest)
#include "tst_ModuleVersion.moc"
