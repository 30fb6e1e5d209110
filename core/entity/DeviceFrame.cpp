/*
 * Manages a malloc'ed pixel buffer that copies of a frame share. A frame needs its Size first,
 * then a buffer, allocated or attached, and only then can it be filled. Both ways of getting a
 * buffer record its length in _capacity, which bounds later fills even when the public Size is
 * changed afterwards.
 */
#include "entity/DeviceFrame.h"

#include <cstdlib>
#include <cstring>

namespace Hv::Entity
{

namespace
{
// Buffers come from malloc (ours or the producer's), so they go back through free.
void FreeBuffer(uchar* buffer)
{
    std::free(buffer);
}
} // namespace

DeviceFrame::DeviceFrame()
{
    Create();
}

DeviceFrame::DeviceFrame(const DeviceFrame& other)
{
    Copy(other);
}

DeviceFrame& DeviceFrame::operator=(const DeviceFrame& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

DeviceFrame::~DeviceFrame() = default;

bool DeviceFrame::InitializeFrame()
{
    if (Size <= 0)
        return false;
    auto* buffer = static_cast<uchar*>(std::malloc(static_cast<size_t>(Size)));
    if (buffer == nullptr)
        return false;
    // Only this frame's share is dropped here: copies made earlier keep the old pixels and their
    // own _capacity.
    _pixels.reset(buffer, FreeBuffer);
    _capacity = Size;
    return true;
}

bool DeviceFrame::InitializeFrame(int size)
{
    if (size < 0)
        return false;
    const int previous = Size;
    Size = size;
    if (InitializeFrame())
        return true;
    // A failed allocation keeps the old buffer, so Size must keep describing it.
    if (size != 0)
        Size = previous;
    return false;
}

bool DeviceFrame::FillFrame(const uchar* source)
{
    // When Size exceeds the real buffer length the whole copy is refused, not shortened.
    return FillFrame(source, 0, Size);
}

bool DeviceFrame::FillFrame(const uchar* source, int offset, int count)
{
    // The sum is formed in 64 bits, so a large offset and count cannot wrap around the check. With
    // room for 100 bytes, offset 60 and count 40 pass, while count 41 is refused.
    if (source == nullptr || _pixels.isNull() || offset < 0 || count < 0 || qint64(offset) + count > Room())
        return false;
    std::memcpy(_pixels.data() + offset, source, static_cast<size_t>(count));
    return true;
}

bool DeviceFrame::AttachFrame(uchar* buffer)
{
    if (buffer == nullptr || Size <= 0)
        return false;
    _pixels.reset(buffer, FreeBuffer);
    _capacity = Size;
    return true;
}

void DeviceFrame::AttachHeader(DeviceFrameHeader* header)
{
    // Owning the same header twice would free it twice.
    if (header != Header.data())
        Header.reset(header);
}

void DeviceFrame::Create()
{
    Kind = 0;
    Size = 0;
    Width = 0;
    Height = 0;
    Id = 0;
}

void DeviceFrame::Copy(const DeviceFrame& other)
{
    Kind = other.Kind;
    Size = other.Size;
    Width = other.Width;
    Height = other.Height;
    Timestamps = other.Timestamps;
    Id = other.Id;
    Metadata = other.Metadata;
    Header = other.Header;
    _pixels = other._pixels;
    _capacity = other._capacity;
}

qint64 DeviceFrame::Room() const
{
    return qMin<qint64>(Size, _capacity);
}

} // namespace Hv::Entity
