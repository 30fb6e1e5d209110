#pragma once

#include "baslercamera_export.h"

#include "GigeFrameBuilder.h"

namespace Hv::Module::Device::Basler
{

// Frames of a Basler camera: BayerRG8 pictures converted to packed 8-bit RGB,
// stamped from the camera's ticks at its timestamp tick frequency. Made on the
// module's thread at every Start, then used by the grab loop only.
class BASLERCAMERA_EXPORT BaslerFrameBuilder : public GigeFrameBuilder
{
public:
    // Each pass of the grab loop waits this long for the next picture.
    static constexpr int WaitMilliseconds = 500;

    explicit BaslerFrameBuilder(quint64 tickFrequency);

    int GetWaitMilliseconds() const override;
    // ticks ÷ frequency × 1000000 in double precision, cut toward zero.
    quint64 GetCameraTime(const Hv::Gige::GigePicture& picture) const override;
    bool FillFrame(const Hv::Gige::GigePicture& picture, Hv::Entity::DeviceFrame& frame) override;

    static quint64 TicksToMicroseconds(quint64 ticks, quint64 tickFrequency);

private:
    quint64 _tickFrequency;
};

} // namespace Hv::Module::Device::Basler
