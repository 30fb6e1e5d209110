/*
 * Turns a picture's tick count into microseconds using the frequency given at construction, and
 * leaves the Bayer conversion to the shared builder.
 */
#include "BaslerFrameBuilder.h"

namespace Hv::Module::Device::Basler
{

BaslerFrameBuilder::BaslerFrameBuilder(quint64 tickFrequency) : _tickFrequency(tickFrequency) {}

int BaslerFrameBuilder::GetWaitMilliseconds() const
{
    return WaitMilliseconds;
}

quint64 BaslerFrameBuilder::GetCameraTime(const Hv::Gige::GigePicture& picture) const
{
    return TicksToMicroseconds(picture.Ticks, _tickFrequency);
}

bool BaslerFrameBuilder::FillFrame(const Hv::Gige::GigePicture& picture, Hv::Entity::DeviceFrame& frame)
{
    return FillFrameFromBayerRG8(picture, frame);
}

quint64 BaslerFrameBuilder::TicksToMicroseconds(quint64 ticks, quint64 tickFrequency)
{
    // The module never keeps a frequency of 0; this only guards the division.
    if (tickFrequency == 0)
        return 0;
    const double microseconds = static_cast<double>(ticks) / static_cast<double>(tickFrequency) * 1000000.0;
    // The cut-off lies just below 2^64, about 1.845e19, because casting a larger double to quint64
    // is undefined. Normal case: 250000007 ticks at 125 MHz give 2000000.056, returned as 2000000.
    if (microseconds >= 1.8e19)
        return 0;
    return static_cast<quint64>(microseconds);
}

} // namespace Hv::Module::Device::Basler
