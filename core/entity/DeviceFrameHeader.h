#pragma once

#include "hvcore_export.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QtGlobal>

namespace Hv::Entity
{

// An optional companion block of a DeviceFrame. Its buffer is handled like the
// frame's pixels: sizes are checked, so a short or missing buffer is refused
// instead of written past. Copying copies the numbers, never the buffer.
class HVCORE_EXPORT DeviceFrameHeader
{
public:
    DeviceFrameHeader();
    DeviceFrameHeader(const DeviceFrameHeader& other);
    DeviceFrameHeader& operator=(const DeviceFrameHeader& other);
    virtual ~DeviceFrameHeader();

    // Allocates an uninitialised buffer of Size bytes; false for a size below 1
    // or a failed allocation, and the header is then left as it was.
    bool InitializeHeader();
    bool InitializeHeader(int size);
    // False when there is no buffer or source, or the bytes would not fit in it.
    bool FillHeader(const uchar* source);
    bool FillHeader(const uchar* source, int offset, int count);
    // Takes a buffer of Size bytes allocated with malloc. A null buffer or an
    // empty header is refused with false, and the caller keeps the buffer.
    bool AttachHeader(uchar* buffer);

    uchar* GetData() const { return _data.data(); }

    int Kind = 1;
    int Size = 0;
    int First = 0;
    int Second = 0;

private:
    QSharedPointer<uchar> _data;
    int _capacity = 0;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::DeviceFrameHeader)
