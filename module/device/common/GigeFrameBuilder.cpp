#include "GigeFrameBuilder.h"

#include <limits>

namespace Hv::Module::Device
{

using Hv::Entity::DeviceFrame;
using Hv::Gige::GigePicture;

GigeFrameBuilder::~GigeFrameBuilder() = default;

GigeFrameBuilder::Verdict GigeFrameBuilder::Classify(const GigePicture& picture) const
{
    return picture.PictureStatus == GigePicture::Status::Success ? Verdict::Good : Verdict::Corrupted;
}

bool GigeFrameBuilder::FillFrame(const GigePicture& picture, DeviceFrame& frame)
{
    if (picture.Data == nullptr || picture.Size <= 0 || picture.Size > std::numeric_limits<int>::max())
        return false;
    return frame.InitializeFrame(static_cast<int>(picture.Size)) && frame.FillFrame(picture.Data);
}

void GigeFrameBuilder::NoteFrameId(quint64 id)
{
    Q_UNUSED(id)
}

DeviceFrame GigeFrameBuilder::Build(const GigePicture& picture, qint64 clockOffset)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Timestamps.append(static_cast<quint64>(clockOffset + static_cast<qint64>(GetCameraTime(picture))));
    frame.Id = static_cast<qint64>(picture.BlockId);
    frame.Width = picture.Width;
    frame.Height = picture.Height;
    if (!FillFrame(picture, frame))
        return DeviceFrame();
    NoteFrameId(picture.BlockId);
    return frame;
}

namespace
{
// A neighbour's index, mirrored at the edges so that it keeps the colour of the
// one beyond the edge (the mosaic repeats every two samples).
inline int Mirror(int index, int size)
{
    if (index < 0)
        return -index;
    if (index >= size)
        return 2 * size - 2 - index;
    return index;
}

inline uchar Mean2(int a, int b)
{
    return static_cast<uchar>((a + b + 1) / 2);
}

inline uchar Mean4(int a, int b, int c, int d)
{
    return static_cast<uchar>((a + b + c + d + 2) / 4);
}
} // namespace

void GigeFrameBuilder::ConvertBayerRG8(const uchar* bayer, int width, int height, uchar* rgb)
{
    if (bayer == nullptr || rgb == nullptr || width <= 0 || height <= 0)
        return;
    if (width < 2 || height < 2)
    {
        // Too small for a mosaic: every colour from the nearest sample of its kind.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int evenX = x & ~1;
                const int evenY = y & ~1;
                const int oddX = evenX + 1 < width ? evenX + 1 : qMax(0, evenX - 1);
                const int oddY = evenY + 1 < height ? evenY + 1 : qMax(0, evenY - 1);
                uchar* out = rgb + (qsizetype(y) * width + x) * 3;
                out[0] = bayer[qsizetype(evenY) * width + evenX];
                out[1] = bayer[qsizetype(evenY) * width + oddX];
                out[2] = bayer[qsizetype(oddY) * width + oddX];
            }
        return;
    }

    for (int y = 0; y < height; ++y)
    {
        const uchar* row = bayer + qsizetype(y) * width;
        const uchar* up = bayer + qsizetype(Mirror(y - 1, height)) * width;
        const uchar* down = bayer + qsizetype(Mirror(y + 1, height)) * width;
        uchar* out = rgb + qsizetype(y) * width * 3;
        const bool redRow = (y & 1) == 0;
        for (int x = 0; x < width; ++x, out += 3)
        {
            const int left = Mirror(x - 1, width);
            const int right = Mirror(x + 1, width);
            const bool evenColumn = (x & 1) == 0;
            const int here = row[x];
            const int across = Mean2(row[left], row[right]);
            const int vertical = Mean2(up[x], down[x]);
            if (redRow && evenColumn)
            {
                out[0] = uchar(here);
                out[1] = Mean4(row[left], row[right], up[x], down[x]);
                out[2] = Mean4(up[left], up[right], down[left], down[right]);
            }
            else if (!redRow && !evenColumn)
            {
                out[0] = Mean4(up[left], up[right], down[left], down[right]);
                out[1] = Mean4(row[left], row[right], up[x], down[x]);
                out[2] = uchar(here);
            }
            else if (redRow)
            {
                out[0] = uchar(across);
                out[1] = uchar(here);
                out[2] = uchar(vertical);
            }
            else
            {
                out[0] = uchar(vertical);
                out[1] = uchar(here);
                out[2] = uchar(across);
            }
        }
    }
}

bool GigeFrameBuilder::FillFrameFromBayerRG8(const GigePicture& picture, DeviceFrame& frame)
{
    const qint64 samples = qint64(picture.Width) * picture.Height;
    if (picture.PixelFormat != Hv::Gige::PixelFormat::BayerRG8 || picture.Data == nullptr || samples <= 0 ||
        picture.Size < samples || samples * 3 > std::numeric_limits<int>::max())
        return false;
    if (!frame.InitializeFrame(static_cast<int>(samples * 3)))
        return false;
    ConvertBayerRG8(picture.Data, picture.Width, picture.Height, frame.GetPixels());
    return true;
}

} // namespace Hv::Module::Device
