/*
 * Moves a stream buffer from one picture to another, so that one picture at a time hands it back.
 * Assignment first gives back the buffer it holds, then copies the fields, takes the release
 * callback and empties the source. Destruction goes through the same reset.
 */
#include "GigePicture.h"

#include <utility>

namespace Hv::Gige
{

GigePicture::GigePicture(GigePicture&& other) noexcept
{
    *this = std::move(other);
}

GigePicture& GigePicture::operator=(GigePicture&& other) noexcept
{
    if (this == &other)
        return *this;
    Reset();
    PictureStatus = other.PictureStatus;
    BlockId = other.BlockId;
    TimestampNs = other.TimestampNs;
    Ticks = other.Ticks;
    Width = other.Width;
    Height = other.Height;
    PixelFormat = other.PixelFormat;
    Data = other.Data;
    Size = other.Size;
    _valid = other._valid;
    _release = std::move(other._release);
    // The buffer now belongs to this picture alone.
    other._release = nullptr;
    other._valid = false;
    other.Reset();
    return *this;
}

GigePicture::~GigePicture()
{
    Reset();
}

void GigePicture::Reset()
{
    if (_release)
    {
        // The member is cleared before the call, so a release that leads back into Reset finds
        // nothing to call twice.
        const std::function<void()> release = std::move(_release);
        _release = nullptr;
        release();
    }
    _valid = false;
    PictureStatus = Status::Unknown;
    BlockId = 0;
    TimestampNs = 0;
    Ticks = 0;
    Width = 0;
    Height = 0;
    PixelFormat = 0;
    Data = nullptr;
    Size = 0;
}

} // namespace Hv::Gige
