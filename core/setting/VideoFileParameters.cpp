/*
 * Copies and assigns the record of a video file while its views stay bound to their own object.
 */
#include "setting/VideoFileParameters.h"

namespace Hv::Setting
{

VideoFileParameters::VideoFileParameters() = default;

VideoFileParameters::VideoFileParameters(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
VideoFileParameters::VideoFileParameters(const VideoFileParameters& other) : Bucket(other) {}

VideoFileParameters& VideoFileParameters::operator=(const VideoFileParameters& other)
{
    // The base goes first: the views write through this object, so values written before it would
    // go to the data being replaced.
    Bucket::operator=(other);
    // A hand-written assignment copies no member by itself, so a view added to the header needs
    // its line here.
    Width = other.Width;
    Height = other.Height;
    Framerate = other.Framerate;
    Frames = other.Frames;
    StartTime = other.StartTime;
    EndTime = other.EndTime;
    Content = other.Content;
    Inspected = other.Inspected;
    Path = other.Path;
    CreationTime = other.CreationTime;
    ModificationTime = other.ModificationTime;
    Size = other.Size;
    Healty = other.Healty;
    Error = other.Error;
    return *this;
}

VideoFileParameters::~VideoFileParameters() = default;

Entity::Bucket VideoFileParameters::GetContent() const
{
    return Content;
}

} // namespace Hv::Setting
