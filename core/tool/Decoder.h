#pragma once

#include "hvcore_export.h"

#include <QObject>
#include <QString>

namespace Hv::Tool
{

// Reads the race-time texts of the CK4 photo-finish format ("1:23.45", "-M0:05.1234",
// "xx | 12.3") as milliseconds. Keeps no state: any thread may use it.
class HVCORE_EXPORT Decoder : public QObject
{
    Q_OBJECT

public:
    Decoder() = default;
    ~Decoder() override = default;

    // Race time in milliseconds; 0 for a text that is not a race time, for a negative
    // time and for one too large to count in milliseconds.
    quint64 DecodeCK4RaceTime(QString text) const;
};

} // namespace Hv::Tool
