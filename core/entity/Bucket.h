#pragma once

#include "hvcore_export.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Hv::Entity
{

// The universal key/value record. A Bucket is a handle: copies share one value
// map, one JSON mirror, one category map and one mutex, so a record passed by
// value (through a queued signal, into a typed view) still names the same data.
// Take an independent copy by merging into a new Bucket: Bucket copy; copy.Add(source).
//
// Every operation that touches the shared parts takes the mutex; it is never
// held while another Bucket's mutex is taken, so categories and merge sources
// can be used from several threads without deadlock.
class HVCORE_EXPORT Bucket
{
public:
    Bucket();
    Bucket(const Bucket& other);
    Bucket& operator=(const Bucket& other);
    // Comma form "key=value,key=value"; throws the integer 1 on a malformed pair.
    explicit Bucket(const QString& text);
    virtual ~Bucket();

    QString GetItem(int index) const;
    int GetCount() const;
    bool IsExist(const QString& key) const;
    bool IsEmpty() const;
    QJsonObject GetJsonObject() const;
    void SetJson(const QJsonDocument& document);

    QString GetString(const QString& key) const;
    QString GetString(const QString& key, const QString& defaultValue) const;
    int GetInt(const QString& key) const;
    int GetInt(const QString& key, int defaultValue) const;
    int GetInt(const QString& key, int defaultValue, int minimum, int maximum) const;
    uint GetUInt(const QString& key) const;
    uint GetUInt(const QString& key, uint defaultValue) const;
    qint64 GetLongLong(const QString& key) const;
    qint64 GetLongLong(const QString& key, qint64 defaultValue) const;
    qint64 GetLongLong(const QString& key, qint64 defaultValue, qint64 minimum, qint64 maximum) const;
    quint64 GetULongLong(const QString& key) const;
    quint64 GetULongLong(const QString& key, quint64 defaultValue) const;
    quint64 GetULongLong(const QString& key, quint64 defaultValue, quint64 minimum, quint64 maximum) const;
    quint64 GetTime(const QString& key) const;
    quint64 GetTime(const QString& key, quint64 defaultValue) const;
    double GetDouble(const QString& key) const;
    double GetDouble(const QString& key, double defaultValue) const;
    double GetDouble(const QString& key, double defaultValue, double minimum, double maximum) const;
    // Throws the integer 1 for anything but true/True/TRUE/1/false/False/FALSE/0.
    bool GetBool(const QString& key) const;
    bool GetBool(const QString& key, bool defaultValue) const;

    void Add(const QString& key, const QString& value);
    void Add(const QString& key, const char* value) { Add(key, QString::fromUtf8(value)); }
    void Add(const QString& key, int value);
    void Add(const QString& key, qint64 value);
    void Add(const QString& key, quint64 value);
    void Add(const Bucket& source, const QString& key);
    void Add(const Bucket& source, const QString& sourceKey, const QString& targetKey);
    // Deep merge: copies the source's values, mirror and categories (recursively).
    void Add(const Bucket& source);
    void Update(const QString& key, const QString& value);
    void Update(const QString& key, int value);
    void Remove(const QString& key);
    void Clear();

    Bucket AddCategory(const QString& name);
    Bucket AddCategory(const QString& name, const Bucket& category);
    Bucket GetCategory(const QString& name);
    [[noreturn]] Bucket GetCategory(int index);
    Bucket operator[](const QString& name) { return GetCategory(name); }
    bool IsCategoryExist(const QString& name) const;
    int GetCategoriesCount() const;
    void ClearCategories();

    // Text forms: INI settings files, separator-delimited lines and brace text.
    void Deserialize();
    void Deserialize(const QString& filePath);
    void Deserialize(const QString& text, QChar lineSeparator, QChar valueSeparator);
    // Returns false (and traces on the "throw" channel) when the file could not be written.
    bool Serialize() const;
    bool Serialize(const QString& filePath) const;
    QString ToJSON() const;
    static Bucket FromJSON(const QString& text);

    static QString GetDefaultSettingsFilePath();
    static QString GetSettingsFilePath();

protected:
    QString Find(const QString& key) const;
    Bucket FindCategory(const QString& name) const;
    bool Validate(const QStringList& keys) const;
    bool ValidateCategories(const QStringList& names) const;

private:
    using ValueMap = QMap<QString, QString>;
    using CategoryMap = QMap<QString, Bucket>;
    // The JSON mirror and how many of its members were replaced since it was last rebuilt.
    struct Mirror;

    void Store(const QString& key, const QString& value);
    ValueMap Values() const;
    CategoryMap Categories() const;
    static QString ApplicationName();

    QSharedPointer<ValueMap> _values;
    QSharedPointer<Mirror> _json;
    QSharedPointer<CategoryMap> _categories;
    QSharedPointer<QMutex> _mutex;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::Bucket)
