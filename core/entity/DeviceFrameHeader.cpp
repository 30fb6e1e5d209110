/*
 * Keeps a few numbers and a malloc'ed buffer whose real length is tracked in _capacity. Size has
 * to be set before a buffer is allocated or attached, and filling comes last.
 */
#include "entity/DeviceFrameHeader.h"

#include <cstdlib>
#include <cstring>

namespace Hv::Entity
{

namespace
{
void FreeBuffer(uchar* buffer)
{
    std::free(buffer);
}
} // namespace

DeviceFrameHeader::DeviceFrameHeader() = default;

// _data and _capacity keep their defaults, so the new header has no buffer even when Size is above
// 0; FillHeader returns false until InitializeHeader or AttachHeader succeeds.
DeviceFrameHeader::DeviceFrameHeader(const DeviceFrameHeader& other)
    : Kind(other.Kind), Size(other.Size), First(other.First), Second(other.Second)
{
}

DeviceFrameHeader& DeviceFrameHeader::operator=(const DeviceFrameHeader& other)
{
    // The target keeps its own buffer and _capacity while Size takes the other's number, so the
    // two may differ afterwards.
    Kind = other.Kind;
    Size = other.Size;
    First = other.First;
    Second = other.Second;
    return *this;
}

DeviceFrameHeader::~DeviceFrameHeader() = default;

bool DeviceFrameHeader::InitializeHeader()
{
    if (Size <= 0)
        return false;
    auto* buffer = static_cast<uchar*>(std::malloc(static_cast<size_t>(Size)));
    if (buffer == nullptr)
        return false;
    _data.reset(buffer, FreeBuffer);
    _capacity = Size;
    return true;
}

bool DeviceFrameHeader::InitializeHeader(int size)
{
    if (size < 0)
        return false;
    const int previous = Size;
    Size = size;
    if (InitializeHeader())
        return true;
    // Keep Size in step with the buffer that is still there.
    if (size != 0)
        Size = previous;
    return false;
}

bool DeviceFrameHeader::FillHeader(const uchar* source)
{
    return FillHeader(source, 0, Size);
}

bool DeviceFrameHeader::FillHeader(const uchar* source, int offset, int count)
{
    // The smaller number wins: Size 64 over a 16-byte buffer leaves room for 16 bytes.
    const qint64 room = qMin<qint64>(Size, _capacity);
    if (source == nullptr || _data.isNull() || offset < 0 || count < 0 || qint64(offset) + count > room)
        return false;
    std::memcpy(_data.data() + offset, source, static_cast<size_t>(count));
    return true;
}

bool DeviceFrameHeader::AttachHeader(uchar* buffer)
{
    if (buffer == nullptr || Size <= 0)
        return false;
    _data.reset(buffer, FreeBuffer);
    _capacity = Size;
    return true;
}

} // namespace Hv::Entity
