#pragma once

#include <QByteArray>

namespace Hv::Entity
{

// One decoded picture as packed RGB bytes, owned by the receiver; size 0 means
// there is no picture.
struct VideoFrame
{
    int size = 0;
    QByteArray data;
};

} // namespace Hv::Entity
