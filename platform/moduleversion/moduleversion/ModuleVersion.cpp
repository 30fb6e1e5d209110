/*
 * Finds a module's version from files on disk. Names starting with "Qt5" go to QtVersion, which
 * reads the number off a library's real file name; other paths are tried as several file names,
 * each mapped by StampIn and searched for the stamp's prefix, with VersionAt judging the text
 * behind each hit. An empty string means "nothing here" at each level, and the search then moves
 * on or gives up.
 */
#include "moduleversion/ModuleVersion.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStringList>

namespace Hv::Platform
{
namespace
{
// What kelvaro_stamp_version puts in front of the version. This file holds the
// text too (followed by nothing that reads as a version), so every occurrence
// is looked at.
const QByteArray StampPrefix = QByteArrayLiteral("KELVARO-FILE-VERSION:");
// Four numbers of at most five digits each, then the array's NUL.
constexpr int LongestVersion = 4 * 5 + 3;

QString VersionAt(const char* text, qsizetype available)
{
    QByteArray version;
    int dots = 0;
    int digits = 0;
    // The longest version has 23 characters, so its NUL sits at index 23; hence <= and not <.
    for (qsizetype i = 0; i < available && i <= LongestVersion; ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            if (++digits > 5)
                return QString();
            version += c;
        }
        else if (c == '.' && digits > 0 && dots < 3)
        {
            ++dots;
            digits = 0;
            version += c;
        }
        else if (c == '\0' && dots == 3 && digits > 0)
        {
            return QString::fromLatin1(version);
        }
        else
        {
            return QString();
        }
    }
    // The bytes ran out before a NUL: a stamp cut off by the end of the file is no version.
    return QString();
}

QString StampIn(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return QString();
    const qint64 size = file.size();
    // Mapped, not read: a library may be tens of megabytes in a debug build.
    uchar* bytes = file.map(0, size);
    if (bytes == nullptr)
        return QString();
    const char* data = reinterpret_cast<const char*>(bytes);
    // No copy is made, so the view is valid only until unmap; the version found is a string of its
    // own. The length is an int, so bytes beyond INT_MAX are not searched.
    const QByteArray view = QByteArray::fromRawData(data, int(qMin<qint64>(size, INT_MAX)));
    const QByteArrayMatcher matcher(StampPrefix);
    QString version;
    // A prefix without a version behind it does not end the search, which resumes one byte after
    // the hit.
    for (int at = matcher.indexIn(view); at >= 0 && version.isEmpty(); at = matcher.indexIn(view, at + 1))
    {
        const int start = at + StampPrefix.size();
        version = VersionAt(data + start, view.size() - start);
    }
    file.unmap(bytes);
    return version;
}

QString QtVersion(const QString& name)
{
    const QString linkPath =
        QLibraryInfo::location(QLibraryInfo::LibrariesPath) + QStringLiteral("/lib") + name + QStringLiteral(".so.5");
    const QFileInfo link(linkPath);
    // Also false for a link whose target is gone.
    if (!link.exists())
        return QString();
    const QString fileName = QFileInfo(link.canonicalFilePath()).fileName();
    static const QRegularExpression suffix(QStringLiteral("\\.so\\.(\\d+)\\.(\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch match = suffix.match(fileName);
    if (!match.hasMatch())
        return QString();
    // The fourth number is filled with 0 to keep the four-part form.
    return QStringLiteral("%1.%2.%3.0").arg(match.captured(1), match.captured(2), match.captured(3));
}
} // namespace

QString ModuleVersion(const QString& modulePath)
{
    if (modulePath.isEmpty())
        return QString();
    const QFileInfo module(modulePath);
    const QString name = module.fileName();
    // Decided by the name alone; the folder in modulePath plays no part for these.
    if (name.startsWith(QLatin1String("Qt5")))
        return QtVersion(name);

    const QStringList candidates{modulePath,
                                 module.path() + QStringLiteral("/lib") + name + QStringLiteral(".so"),
                                 modulePath + QStringLiteral(".so")};
    // The first file with a valid stamp wins. A folder of that name is passed over, and a file
    // without a stamp does not stop the later candidates.
    for (const QString& candidate : candidates)
    {
        if (!QFileInfo(candidate).isFile())
            continue;
        const QString version = StampIn(candidate);
        if (!version.isEmpty())
            return version;
    }
    return QString();
}
} // namespace Hv::Platform
