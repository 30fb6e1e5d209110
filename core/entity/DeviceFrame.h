#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/DeviceFrameHeader.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QtGlobal>

namespace Hv::Entity
{

// One picture (or a short non-picture message, told apart by Kind) travelling
// between modules by value. Copies are cheap: they share the pixel buffer, the
// metadata and the header; the buffer is freed when the last sharing frame goes.
// Writing into the buffer changes the picture for every holder, so a consumer
// that alters pixels first gives its copy a buffer of its own.
//
// Kinds: 0 nothing, 1 camera or file picture, 2 strip of several pictures,
// 4 camera event, 5 scoreboard message (no pixels, "Result" in Metadata).
//
// Sizes come from cameras and files, so every operation that writes into the
// buffer checks the bytes fit the frame and the buffer it really has; what does
// not fit is refused with false rather than written.
class HVCORE_EXPORT DeviceFrame
{
public:
    DeviceFrame();
    DeviceFrame(const DeviceFrame& other);
    DeviceFrame& operator=(const DeviceFrame& other);
    virtual ~DeviceFrame();

    // Gives the frame a new, uninitialised buffer of Size bytes (releasing its
    // share of the old one). False, with the frame unchanged, for a size below 1
    // or when the memory could not be had.
    bool InitializeFrame();
    // Sets Size first; a size of 0 leaves the old buffer in place and returns false.
    bool InitializeFrame(int size);
    // Copies Size bytes from the source into the buffer.
    bool FillFrame(const uchar* source);
    // Copies count bytes from the source into the buffer from byte offset on.
    bool FillFrame(const uchar* source, int offset, int count);
    // Takes ownership of a buffer of Size bytes allocated with malloc. A null
    // buffer or a frame without a size is refused with false; the caller then
    // keeps (and frees) the buffer.
    bool AttachFrame(uchar* buffer);
    // Takes ownership of the header and shares it with every copy.
    void AttachHeader(DeviceFrameHeader* header);

    uchar* GetPixels() const { return _pixels.data(); }
    // Bytes really allocated behind GetPixels(), which Size need not match: a
    // reader checks its width x height x 3 against this before reading.
    int GetBufferLength() const { return _capacity; }

    int Kind = 0;
    int Size = 0;
    int Width = 0;
    int Height = 0;
    // Capture times in microseconds since the Unix epoch; a camera picture carries one.
    QList<quint64> Timestamps;
    qint64 Id = 0;
    Bucket Metadata;
    QSharedPointer<DeviceFrameHeader> Header;

protected:
    void Create();
    void Copy(const DeviceFrame& other);

private:
    // Room the bytes may take in the shared buffer: the buffer's real length
    // and the frame's Size, whichever is smaller.
    qint64 Room() const;

    QSharedPointer<uchar> _pixels;
    // Bytes actually allocated behind _pixels; shared buffers never change length.
    int _capacity = 0;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::DeviceFrame)
