#pragma once

#include "gigecamera_export.h"

#include "entity/DeviceFrame.h"

#include "GigePicture.h"

#include <QtGlobal>

namespace Hv::Module::Device
{

// How one camera family turns the pictures of its stream into frames. The camera
// module asks its family for a new builder at every Start, on the module's
// thread, and from then on only the grab loop uses it, on its pool thread, until
// the loop has ended. The builder is owned by the module and outlives the family's
// derived object: the loop never calls into the family while it is being
// destroyed.
class GIGECAMERA_EXPORT GigeFrameBuilder
{
public:
    enum class Verdict
    {
        // A whole picture: it becomes a frame.
        Good,
        // A picture the camera or the transport spoiled: reported as a corrupted frame.
        Corrupted,
        // Neither: dropped without a word.
        Ignored,
    };

    GigeFrameBuilder() = default;
    GigeFrameBuilder(const GigeFrameBuilder&) = delete;
    GigeFrameBuilder& operator=(const GigeFrameBuilder&) = delete;
    virtual ~GigeFrameBuilder();

    // How long one pass of the grab loop waits for the next picture; it bounds
    // how long Stop waits for the loop.
    virtual int GetWaitMilliseconds() const = 0;
    // By default a picture the library reports complete is good and any other is corrupted.
    virtual Verdict Classify(const Hv::Gige::GigePicture& picture) const;
    // The picture's capture time on the camera's clock, in microseconds.
    virtual quint64 GetCameraTime(const Hv::Gige::GigePicture& picture) const = 0;
    // Sets the frame's Size, gives it a buffer and fills it with packed 8-bit RGB.
    // By default the picture is copied as delivered (a camera that sends RGB).
    // False when the picture does not make a frame.
    virtual bool FillFrame(const Hv::Gige::GigePicture& picture, Hv::Entity::DeviceFrame& frame);
    // Called with the id of every good picture before its frame is delivered.
    virtual void NoteFrameId(quint64 id);

    // One camera picture (kind 1) with its capture time in microseconds since the
    // Unix epoch (clock offset + camera time), the camera's id, its size and pixels.
    // A frame without pixels (kind 0) when FillFrame refuses the picture.
    Hv::Entity::DeviceFrame Build(const Hv::Gige::GigePicture& picture, qint64 clockOffset);

    // Packed 8-bit RGB (width × height × 3 bytes) from a BayerRG8 mosaic (R G / G B,
    // width × height bytes): each missing colour is the mean of its nearest samples,
    // mirrored at the edges. Pictures narrower or lower than 2 take the nearest sample.
    static void ConvertBayerRG8(const uchar* bayer, int width, int height, uchar* rgb);

protected:
    // FillFrame for a camera that sends BayerRG8: the frame holds the picture
    // converted to RGB. False for a picture of another format or too few bytes.
    static bool FillFrameFromBayerRG8(const Hv::Gige::GigePicture& picture, Hv::Entity::DeviceFrame& frame);
};

} // namespace Hv::Module::Device
