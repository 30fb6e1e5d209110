#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Hv::Module::Utility::Video
{

// The bytes of one sample taken from an application sink, owned by the
// receiver; size 0 means no sample.
struct SinkBuffer
{
    int size = 0;
    QByteArray data;
    // The sample's presentation time in ns; GST_CLOCK_TIME_NONE when unknown.
    quint64 time = ~quint64(0);
};

} // namespace Hv::Module::Utility::Video
