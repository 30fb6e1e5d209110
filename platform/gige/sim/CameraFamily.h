#pragma once

#include "SimulatedCamera.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace Hv::Gige::Sim
{

// How one GenICam feature of a family's description lies in the camera's
// registers, so that the camera side can read and write it by name and tell
// which feature a GVCP write reaches.
struct FeatureBinding
{
    enum class Type
    {
        Integer,
        Float,
        Boolean,
        Enumeration,
        String,
        Command,
    };

    enum class Encoding
    {
        // One 32-bit register.
        Word,
        // The low 16 bits of a 32-bit register.
        LowHalf,
        // Two 32-bit registers, high then low.
        WordPair,
        // A big-endian double.
        Double,
        // A 32-bit register holding value × Scale, rounded.
        Scaled,
        // A 32-bit register holding Scale / value, rounded (a period for a rate).
        Reciprocal,
        // A zero-padded text of Length bytes.
        Text,
        // Width × height × bytes per pixel, from the image format registers.
        Payload,
    };

    QString Name;
    Type NodeType = Type::Integer;
    Encoding Layout = Encoding::Word;
    quint32 Address = 0;
    // Bytes the feature occupies (one entry of an indexed feature).
    quint32 Length = 4;
    double Scale = 1.0;
    // Indexed features: the register holding the index, and the distance
    // between entries.
    quint32 IndexAddress = 0;
    quint32 IndexStride = 0;
    int IndexCount = 1;
    QList<QPair<QString, quint32>> Entries;
    quint32 CommandValue = 1;
    bool ReadOnly = false;
    // Not writable while TLParamsLocked is set.
    bool LockedByTransportLayer = false;
    // Not writable while this register is not 0 (a centred picture's offset).
    quint32 LockedBy = 0;
};

// What makes one camera family: its GenICam description and how its features
// lie in the registers, plus the values a camera of the family starts with.
class CameraFamily
{
public:
    static const CameraFamily& Get(Family family);

    Family GetFamily() const { return _family; }
    QString GetName() const { return _name; }
    const QByteArray& GetDescription() const { return _description; }
    const QList<FeatureBinding>& GetFeatures() const { return _features; }
    const FeatureBinding* Find(const QString& name) const;
    // Feature values set at creation, in order, before the setup's own.
    const QList<QPair<QString, QString>>& GetDefaults() const { return _defaults; }
    // The gain register's largest value (automatic gain stops there).
    quint32 GetGainRegisterMaximum() const { return _gainRegisterMaximum; }

private:
    explicit CameraFamily(Family family);

    Family _family;
    QString _name;
    QByteArray _description;
    QList<FeatureBinding> _features;
    QList<QPair<QString, QString>> _defaults;
    quint32 _gainRegisterMaximum = 4800;
};

} // namespace Hv::Gige::Sim
