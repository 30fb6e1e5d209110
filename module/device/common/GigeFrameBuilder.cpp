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

} // namespace Hv::Module::Device
