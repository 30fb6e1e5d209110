/*
 * Implements a thread-shared key/value record whose handles point to one value map, one JSON
 * mirror, one category map and one mutex. Single-key writes are kept as text and go through Store,
 * which updates the map and then the mirror; typed reads go through Find, which asks the map first
 * and the mirror second, and parse the text each time. The mutex is not recursive, so code holding
 * it uses Store or the maps directly and never calls a locking method of the same record. File
 * access works on snapshots or local records, outside the lock.
 */
#include "entity/Bucket.h"

#include "tool/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace Hv::Entity
{

namespace
{
// Values are limited, not refused: in a range of 1 to 10, 0 becomes 1 and 25 becomes 10, while
// both ends pass unchanged.
template <typename T> T Clamp(T value, T minimum, T maximum)
{
    // The maximum is tested first on purpose: with minimum > maximum a large value still yields the maximum.
    if (value > maximum)
        return maximum;
    if (value < minimum)
        return minimum;
    return value;
}

// QSettings reads an unquoted value with commas as a list; keep it as the text the file holds.
QString SettingText(const QVariant& value)
{
    // A line such as a=1,2 arrives as a list of 1 and 2 and is joined back to 1,2; toString on a
    // list of several items would give empty text.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// "nan" and "inf" are no measurements: like any other text that is not a number they read as 0,
// and so can never slip through a range.
double ToDouble(const QString& text)
{
    const double value = text.toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// Only these exact spellings count. Surrounding blanks, other mixtures of case and empty text all
// end in the throw.
bool ParseBool(const QString& text)
{
    if (text == QLatin1String("true") || text == QLatin1String("True") || text == QLatin1String("TRUE") ||
        text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("False") || text == QLatin1String("FALSE") ||
        text == QLatin1String("0"))
        return false;
    // The type matters: GetBool with a default catches an int, and anything else thrown here would
    // pass it by.
    throw 1;
}
// Replacements a mirror takes before it is rebuilt, beyond one per member.
constexpr int StaleAllowance = 16;
} // namespace

// A JSON object keeps the text of a member it replaces until it is rebuilt, and copying
// the object keeps that text too: a record whose keys are rewritten again and again
// would grow without end. The mirror is changed in place and rebuilt from its live
// members once the replacements outnumber them.
struct Bucket::Mirror
{
    // Starts as an empty object, because a default-constructed document is null, and Store mirrors
    // nothing into a document that is no object.
    Mirror() : Document(QJsonObject()) {}
    QJsonDocument Document;
    int Stale = 0;
};

// All four parts are created here and copies take them over, so the pointers are never null and
// the methods use them unchecked.
Bucket::Bucket()
    : _values(QSharedPointer<ValueMap>::create()), _json(QSharedPointer<Mirror>::create()),
      _categories(QSharedPointer<CategoryMap>::create()), _mutex(QSharedPointer<QMutex>::create())
{
}

Bucket::Bucket(const Bucket& other) = default;

// Rebinds this handle to the other's data; the former data lives on while another handle holds it.
// No mutex guards the handle itself, so it must not be reassigned while another thread is using
// it.
Bucket& Bucket::operator=(const Bucket& other)
{
    if (this != &other)
    {
        _values = other._values;
        _json = other._json;
        _categories = other._categories;
        _mutex = other._mutex;
    }
    return *this;
}

Bucket::Bucket(const QString& text) : Bucket()
{
    // Text such as "a=1, b=2" gives a and b, blanks trimmed. Empty text, a trailing comma and
    // "a=b=c" all throw, since each piece must split into exactly two parts.
    const QStringList pairs = text.split(QLatin1Char(','));
    for (const QString& pair : pairs)
    {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() != 2)
            throw 1;
        Add(parts.at(0).trimmed(), parts.at(1).trimmed());
    }
}

Bucket::~Bucket() = default;

// ---------------------------------------------------------------------------------------------
// Lookup

QString Bucket::Find(const QString& key) const
{
    QMutexLocker lock(_mutex.data());
    // A map entry wins even when its text is empty; the mirror answers only for keys the map
    // lacks, such as members that came in with SetJson.
    const auto it = _values->constFind(key);
    if (it != _values->constEnd())
        return it.value();
    if (_json->Document.isObject())
    {
        const QJsonObject object = _json->Document.object();
        const auto member = object.constFind(key);
        if (member != object.constEnd())
            return member->isString() ? member->toString() : QString(QLatin1String(""));
    }
    // Null marks an absent key, while a JSON member that is no string, such as the number 5, gives
    // empty text. The getters with a default treat both alike.
    return QString();
}

// The index follows the sorted order of the keys, not the order of adding, so a new key can shift
// the items after it. An index out of range gives empty text.
QString Bucket::GetItem(int index) const
{
    QMutexLocker lock(_mutex.data());
    if (index < 0 || index >= _values->size())
        return QString(QLatin1String(""));
    if (_json->Document.isObject() && _json->Document.object().size() <= index)
        return QString(QLatin1String(""));
    return std::next(_values->constBegin(), index).value();
}

int Bucket::GetCount() const
{
    QMutexLocker lock(_mutex.data());
    return _values->size();
}

// A key stored with empty text counts as not existing.
bool Bucket::IsExist(const QString& key) const
{
    return !Find(key).isEmpty();
}

bool Bucket::IsEmpty() const
{
    QMutexLocker lock(_mutex.data());
    if (_values->isEmpty() && _categories->isEmpty())
        return true;
    return _json->Document.isObject() && _json->Document.object().isEmpty();
}

QJsonObject Bucket::GetJsonObject() const
{
    QMutexLocker lock(_mutex.data());
    // The caller gets its own copy: changing it does not reach the mirror. An array or null
    // document gives an empty object.
    return _json->Document.isObject() ? _json->Document.object() : QJsonObject();
}

// Replaces the mirror only. Keys already in the map keep their values and still win in Find, and
// the replacement count starts again with the new document.
void Bucket::SetJson(const QJsonDocument& document)
{
    QMutexLocker lock(_mutex.data());
    _json->Document = document;
    _json->Stale = 0;
}

bool Bucket::Validate(const QStringList& keys) const
{
    for (const QString& key : keys)
        if (IsExist(key))
            return false;
    return true;
}

bool Bucket::ValidateCategories(const QStringList& names) const
{
    for (const QString& name : names)
        if (!IsCategoryExist(name))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Typed getters. Bad numbers read as 0; only empty or missing text gives the default.

QString Bucket::GetString(const QString& key) const
{
    return Find(key);
}

QString Bucket::GetString(const QString& key, const QString& defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : text;
}

int Bucket::GetInt(const QString& key) const
{
    // The whole text must be a number that fits an int: "12x" and "3000000000" both read as 0.
    return Find(key).toInt(nullptr, 10);
}

int Bucket::GetInt(const QString& key, int defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : text.toInt(nullptr, 10);
}

int Bucket::GetInt(const QString& key, int defaultValue, int minimum, int maximum) const
{
    // The default is limited as well: a missing key with default 50 and range 0 to 10 gives 10.
    // Unreadable text reads as 0 first, so a range of 1 to 10 turns it into 1.
    return Clamp(GetInt(key, defaultValue), minimum, maximum);
}

uint Bucket::GetUInt(const QString& key) const
{
    return Find(key).toUInt(nullptr, 10);
}

uint Bucket::GetUInt(const QString& key, uint defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : text.toUInt(nullptr, 10);
}

qint64 Bucket::GetLongLong(const QString& key) const
{
    return Find(key).toLongLong(nullptr, 10);
}

qint64 Bucket::GetLongLong(const QString& key, qint64 defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : text.toLongLong(nullptr, 10);
}

qint64 Bucket::GetLongLong(const QString& key, qint64 defaultValue, qint64 minimum, qint64 maximum) const
{
    return Clamp(GetLongLong(key, defaultValue), minimum, maximum);
}

quint64 Bucket::GetULongLong(const QString& key) const
{
    return Find(key).toULongLong(nullptr, 10);
}

quint64 Bucket::GetULongLong(const QString& key, quint64 defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : text.toULongLong(nullptr, 10);
}

quint64 Bucket::GetULongLong(const QString& key, quint64 defaultValue, quint64 minimum, quint64 maximum) const
{
    return Clamp(GetULongLong(key, defaultValue), minimum, maximum);
}

quint64 Bucket::GetTime(const QString& key) const
{
    return GetULongLong(key);
}

quint64 Bucket::GetTime(const QString& key, quint64 defaultValue) const
{
    return GetULongLong(key, defaultValue);
}

double Bucket::GetDouble(const QString& key) const
{
    return ToDouble(Find(key));
}

double Bucket::GetDouble(const QString& key, double defaultValue) const
{
    const QString text = Find(key);
    return text.isEmpty() ? defaultValue : ToDouble(text);
}

double Bucket::GetDouble(const QString& key, double defaultValue, double minimum, double maximum) const
{
    return Clamp(GetDouble(key, defaultValue), minimum, maximum);
}

bool Bucket::GetBool(const QString& key) const
{
    return ParseBool(Find(key));
}

// A missing key, empty text and an unknown word such as "yes" all give the default, unlike the
// numeric getters, where unreadable text becomes 0.
bool Bucket::GetBool(const QString& key, bool defaultValue) const
{
    try
    {
        return ParseBool(Find(key));
    }
    catch (int)
    {
        return defaultValue;
    }
}

// ---------------------------------------------------------------------------------------------
// Adding, updating, removing

void Bucket::Store(const QString& key, const QString& value)
{
    // Caller holds the mutex.
    _values->insert(key, value);
    // An array or null document has no members to keep in step, so the map alone takes the value.
    if (!_json->Document.isObject())
        return;
    QJsonObject object = _json->Document.object();
    const auto member = object.constFind(key);
    // Noted now because the insert below may invalidate the iterator.
    const bool present = member != object.constEnd();
    // Records are written back whole on every assignment: the same text again changes nothing.
    if (present && member->isString() && member->toString() == value)
        return;
    // The document lets go first, so that the object is changed where it is, not copied.
    _json->Document = QJsonDocument();
    object.insert(key, value);
    // Only replacing a member counts, as a new key leaves no old text behind. With 4 members the
    // limit is 4 + 16 = 20, so the 21st replacement triggers the rebuild.
    if (present && ++_json->Stale > object.size() + StaleAllowance)
    {
        // Inserting the live members one by one into a fresh object leaves the replaced text
        // behind; copying the object would carry it along.
        QJsonObject rebuilt;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            rebuilt.insert(it.key(), it.value());
        object = rebuilt;
        _json->Stale = 0;
    }
    // The document was emptied above, so it must be set again here, or the mirror would stay null
    // and later values would no longer reach it.
    _json->Document.setObject(object);
}

void Bucket::Add(const QString& key, const QString& value)
{
    QMutexLocker lock(_mutex.data());
    Store(key, value);
}

void Bucket::Add(const QString& key, int value)
{
    Add(key, QString::number(value));
}

void Bucket::Add(const QString& key, qint64 value)
{
    Add(key, QString::number(value));
}

void Bucket::Add(const QString& key, quint64 value)
{
    Add(key, QString::number(value));
}

void Bucket::Add(const Bucket& source, const QString& key)
{
    Add(source, key, key);
}

void Bucket::Add(const Bucket& source, const QString& sourceKey, const QString& targetKey)
{
    // Find releases the source's lock before Add takes ours, so both keys may belong to the same
    // record. A key missing in the source is still written, as empty text, over whatever the
    // target held.
    const QString text = source.Find(sourceKey);
    Add(targetKey, text.isNull() ? QString(QLatin1String("")) : text);
}

void Bucket::Add(const Bucket& source)
{
    // Take a snapshot of the source under its own lock, then apply it under ours: never nested,
    // and merging a Bucket into itself is harmless.
    ValueMap values;
    // Copying these Qt containers under the lock is cheap, as they share their data until one side
    // changes.
    QJsonDocument mirror;
    CategoryMap categories;
    {
        QMutexLocker lock(source._mutex.data());
        values = *source._values;
        mirror = source._json->Document;
        categories = *source._categories;
    }

    {
        QMutexLocker lock(_mutex.data());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            Store(it.key(), it.value());
        // The source's document replaces the mirror as a whole instead of being merged member by
        // member.
        _json->Document = mirror;
        _json->Stale = 0;
    }

    for (auto it = categories.constBegin(); it != categories.constEnd(); ++it)
    {
        // Storing the source's handle would tie both records to one category. Merging into a new
        // Bucket copies it, nested categories included, and replaces any category of that name
        // here.
        Bucket copy;
        copy.Add(it.value());
        AddCategory(it.key(), copy);
    }
}

void Bucket::Update(const QString& key, const QString& value)
{
    QMutexLocker lock(_mutex.data());
    const auto it = _values->constFind(key);
    // Only a key that already has non-empty text is changed; an absent or empty one is left alone,
    // where Add would write it.
    bool present = it != _values->constEnd() && !it.value().isEmpty();
    if (!present && it == _values->constEnd() && _json->Document.isObject())
    {
        // Asked only when the map has no entry at all, the same precedence as in Find.
        const QJsonValue member = _json->Document.object().value(key);
        present = member.isString() && !member.toString().isEmpty();
    }
    if (present)
        Store(key, value);
}

void Bucket::Update(const QString& key, int value)
{
    Update(key, QString::number(value));
}

void Bucket::Remove(const QString& key)
{
    QMutexLocker lock(_mutex.data());
    // The key must leave both places, or Find would fall back to the mirror and still return the
    // old text.
    _values->remove(key);
    if (_json->Document.isObject())
    {
        QJsonObject object = _json->Document.object();
        // Released first, as in Store, so that the removal works on the object in place.
        _json->Document = QJsonDocument();
        object.remove(key);
        _json->Document.setObject(object);
    }
}

// Values and mirror members go, for every handle that shares them; categories stay until
// ClearCategories.
void Bucket::Clear()
{
    QMutexLocker lock(_mutex.data());
    _values->clear();
    if (_json->Document.isObject())
    {
        _json->Document.setObject(QJsonObject());
        _json->Stale = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Categories

Bucket Bucket::AddCategory(const QString& name)
{
    // Starts the category afresh: one already stored under this name is replaced, not reused as in
    // GetCategory.
    return AddCategory(name, Bucket());
}

Bucket Bucket::AddCategory(const QString& name, const Bucket& category)
{
    QMutexLocker lock(_mutex.data());
    // The handle is stored, not a copy of its data, so later writes through the caller's or the
    // returned Bucket show up in this category.
    _categories->insert(name, category);
    return category;
}

// Asking for an unknown name creates the category, so that writes through the returned handle are
// kept in this record.
Bucket Bucket::GetCategory(const QString& name)
{
    QMutexLocker lock(_mutex.data());
    auto it = _categories->find(name);
    if (it == _categories->end())
        it = _categories->insert(name, Bucket());
    return it.value();
}

// Categories can be reached by name only; any index throws.
Bucket Bucket::GetCategory(int)
{
    throw 1;
}

// The reading counterpart of GetCategory: an unknown name adds nothing, and writes to the empty
// Bucket it returns do not reach this record.
Bucket Bucket::FindCategory(const QString& name) const
{
    QMutexLocker lock(_mutex.data());
    return _categories->value(name, Bucket());
}

bool Bucket::IsCategoryExist(const QString& name) const
{
    QMutexLocker lock(_mutex.data());
    return _categories->contains(name);
}

int Bucket::GetCategoriesCount() const
{
    QMutexLocker lock(_mutex.data());
    return _categories->size();
}

void Bucket::ClearCategories()
{
    QMutexLocker lock(_mutex.data());
    _categories->clear();
}

// The snapshot lets callers walk the values without holding the lock and without seeing later
// changes.
Bucket::ValueMap Bucket::Values() const
{
    QMutexLocker lock(_mutex.data());
    return *_values;
}

// Only the map is a snapshot: the Buckets in it are still shared handles, each guarded by its own
// mutex.
Bucket::CategoryMap Bucket::Categories() const
{
    QMutexLocker lock(_mutex.data());
    return *_categories;
}

// ---------------------------------------------------------------------------------------------
// Settings files

QString Bucket::ApplicationName()
{
    QString name = QCoreApplication::applicationName();
    // Cuts from the first " v" onward, so "Demo v2" gives "Demo" and the settings path does not
    // change with the version.
    const int version = name.indexOf(QLatin1String(" v"));
    if (version >= 0)
        name.truncate(version);
    return name;
}

QString Bucket::GetDefaultSettingsFilePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Windows/") + ApplicationName() + QStringLiteral(".ini");
#else
    return QStringLiteral("/etc/") + ApplicationName() + QStringLiteral(".ini");
#endif
}

QString Bucket::GetSettingsFilePath()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    QString folder = locations.isEmpty() ? QString() : locations.first();
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    // The extra folder goes in front of the last path segment, so the application's own folder
    // ends up inside it. Without any standard location the path starts at that folder.
    folder.insert(slash < 0 ? 0 : slash, QStringLiteral("/Halvern"));
    return folder + QStringLiteral("/settings.ini");
}

void Bucket::Deserialize()
{
    // The order decides: the user's file is read second, so its keys replace those of the default
    // file.
    Deserialize(GetDefaultSettingsFilePath());
    Deserialize(GetSettingsFilePath());
}

void Bucket::Deserialize(const QString& filePath)
{
    // A missing file is no error; the values already held stay as they are.
    if (!QFileInfo(filePath).isFile())
        return;

    // Read everything first; an unreadable or garbled file simply yields what QSettings could parse.
    QSettings settings(filePath, QSettings::IniFormat);
    ValueMap topLevel;
    for (const QString& key : settings.childKeys())
        topLevel.insert(key, SettingText(settings.value(key)));

    CategoryMap sections;
    for (const QString& group : settings.childGroups())
    {
        // This Bucket is still local to the call, so its map can be filled directly without taking
        // its mutex.
        Bucket category;
        settings.beginGroup(group);
        for (const QString& key : settings.childKeys())
            category._values->insert(key, SettingText(settings.value(key)));
        settings.endGroup();
        sections.insert(group, category);
    }

    // Locked only now, after the file has been read, so other threads never wait for the disk and
    // see the file's content appear in one step.
    QMutexLocker lock(_mutex.data());
    for (auto it = topLevel.constBegin(); it != topLevel.constEnd(); ++it)
        _values->insert(it.key(), it.value());
    // A section replaces the category of the same name as a whole: keys that only the earlier
    // category had are gone from it, and handles taken before keep the old data.
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
        _categories->insert(it.key(), it.value());
}

bool Bucket::Serialize() const
{
    return Serialize(GetSettingsFilePath());
}

bool Bucket::Serialize(const QString& filePath) const
{
    // The folder may not exist on a first save; mkpath creates the missing levels and also
    // succeeds when they are already there.
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("Settings folder can not be created: ") + folder);
        return false;
    }

    // With snapshots taken, no lock is held while writing, and each category's own mutex is taken
    // alone further down.
    const ValueMap values = Values();
    const CategoryMap categories = Categories();

    // An existing file is added to, not emptied: keys in it that this record does not hold stay
    // there.
    QSettings settings(filePath, QSettings::IniFormat);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    for (auto category = categories.constBegin(); category != categories.constEnd(); ++category)
    {
        // One level deep only: categories nested inside this one are not written.
        const ValueMap keys = category.value().Values();
        settings.beginGroup(category.key());
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        // Without this, the next category would be written inside the present group.
        settings.endGroup();
    }
    // Forces the write now, since QSettings otherwise defers it and the status below could not
    // report a failed one.
    settings.sync();
    if (settings.status() != QSettings::NoError)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("Settings file can not be written: ") + filePath);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Line form and brace text

void Bucket::Deserialize(const QString& text, QChar lineSeparator, QChar valueSeparator)
{
    const QStringList lines = text.split(lineSeparator);
    // Held over the whole loop, so other threads see the lines arrive together. That is why Store
    // is called here: Add would lock the same mutex again and hang.
    QMutexLocker lock(_mutex.data());
    for (const QString& line : lines)
    {
        if (line.isEmpty())
            continue;
        const QStringList pieces = line.split(valueSeparator);
        // With '=' as separator, "a=1" stores 1 and a bare "b" stores empty text. Blanks are kept,
        // unlike in the comma form.
        Store(pieces.at(0), pieces.size() > 1 ? pieces.at(1) : QString(QLatin1String("")));
    }
}

// Writes {"a":"1";"b":"2";} in key order, with a semicolon after every pair, the form FromJSON
// reads. Nothing is escaped, so keys and values meant for reading back must hold no colon or
// semicolon. Categories are left out.
QString Bucket::ToJSON() const
{
    const ValueMap values = Values();
    QString text(QLatin1Char('{'));
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        text += QLatin1Char('"') + it.key() + QLatin1String("\":\"") + it.value() + QLatin1String("\";");
    text += QLatin1Char('}');
    return text;
}

Bucket Bucket::FromJSON(const QString& text)
{
    Bucket bucket;
    if (text.isEmpty())
        return bucket;

    QString body = text;
    // Accepts text whose quotes arrive as HTML entities; they must be turned back before the
    // pieces are measured and cut.
    body.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Drops the first and last character, taken to be the braces without a check: {"a":"1";}
    // becomes "a":"1"; here.
    body = body.mid(1, qMax(0, body.size() - 2));

    const QStringList items = body.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items)
    {
        const QStringList parts = item.split(QLatin1Char(':'));
        // The first item that is not two parts of at least two characters ends the reading, and
        // the pairs before it are kept. The length makes room for both quotes, so "" passes as
        // empty text.
        if (parts.size() != 2 || parts.at(0).size() < 2 || parts.at(1).size() < 2)
            break;
        bucket.Add(parts.at(0).mid(1, parts.at(0).size() - 2), parts.at(1).mid(1, parts.at(1).size() - 2));
    }
    return bucket;
}

} // namespace Hv::Entity
