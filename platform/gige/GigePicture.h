#pragma once

#include "gige_export.h"

#include <QtGlobal>

#include <functional>

namespace Hv::Gige
{

// One picture popped from a connection's stream. It holds the library's buffer
// and hands it back to the stream when it goes, so keep it only as long as the
// pixels are needed. Move-only.
class GIGE_EXPORT GigePicture
{
public:
    // Mirrors the library's buffer states.
    enum class Status
    {
        Success = 0,
        Unknown,
        Timeout,
        MissingPackets,
        WrongPacketId,
        SizeMismatch,
        Filling,
        Aborted,
        PayloadNotSupported,
        Cleared,
    };

    GigePicture() = default;
    GigePicture(GigePicture&& other) noexcept;
    GigePicture& operator=(GigePicture&& other) noexcept;
    GigePicture(const GigePicture&) = delete;
    GigePicture& operator=(const GigePicture&) = delete;
    ~GigePicture();

    bool IsValid() const { return _valid; }

    Status PictureStatus = Status::Unknown;
    // The 16-bit GVSP block id (65535 is followed by 1).
    quint64 BlockId = 0;
    // The camera's capture time in nanoseconds of its own clock, converted with
    // the tick frequency the camera declares in its bootstrap registers.
    quint64 TimestampNs = 0;
    // The same time in the camera's clock ticks.
    quint64 Ticks = 0;
    int Width = 0;
    int Height = 0;
    // GigE Vision pixel format code (PFNC).
    quint32 PixelFormat = 0;
    const uchar* Data = nullptr;
    // Bytes of image data at Data.
    qint64 Size = 0;

private:
    friend class GigeConnection;
    void Reset();

    bool _valid = false;
    // Hands the buffer back to its stream.
    std::function<void()> _release;
};

// GigE Vision pixel format codes the system uses.
namespace PixelFormat
{
constexpr quint32 Mono8 = 0x01080001;
constexpr quint32 BayerRG8 = 0x01080009;
constexpr quint32 RGB8Packed = 0x02180014;
} // namespace PixelFormat

} // namespace Hv::Gige
