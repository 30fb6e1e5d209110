#pragma once

// RGB pictures to feed a camera section: flat grey fields, and a take-off board
// scene with sensor noise and a foot. SectionController.h is its bare controller.

#include "SectionController.h"
#include "entity/DeviceFrame.h"

#include <QByteArray>
#include <QRect>
#include <QtGlobal>

#include <cstring>

namespace Test
{

// An RGB24 picture being drawn.
class Picture
{
public:
    Picture(int width, int height, quint8 grey = 0)
        : width(width), height(height), bytes(width * height * 3, static_cast<char>(grey))
    {
    }

    void Set(int x, int y, quint8 red, quint8 green, quint8 blue)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        char* pixel = bytes.data() + (static_cast<qint64>(y) * width + x) * 3;
        pixel[0] = static_cast<char>(red);
        pixel[1] = static_cast<char>(green);
        pixel[2] = static_cast<char>(blue);
    }
    void SetGrey(int x, int y, quint8 grey) { Set(x, y, grey, grey, grey); }
    void Fill(const QRect& area, quint8 red, quint8 green, quint8 blue)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                Set(x, y, red, green, blue);
    }

    // A frame holding the picture; size, when given, cuts the bytes the frame really has.
    Hv::Entity::DeviceFrame ToFrame(int kind = 1, int size = -1) const
    {
        Hv::Entity::DeviceFrame frame;
        frame.Kind = kind;
        frame.Width = width;
        frame.Height = height;
        const int length = size < 0 ? bytes.size() : size;
        frame.InitializeFrame(length);
        frame.FillFrame(reinterpret_cast<const uchar*>(bytes.constData()), 0, qMin(length, bytes.size()));
        return frame;
    }

    int width;
    int height;
    QByteArray bytes;
};

// The run-up seen from the side: a dark track, the white take-off board with its
// plasticine strip, every pixel off by a little sensor noise that changes from
// frame to frame (never more than 8 on a channel, well under any sensible threshold).
class BoardScene
{
public:
    static constexpr int Width = 640;
    static constexpr int Height = 400;
    static constexpr int BoardTop = 190;
    static constexpr int BoardBottom = 229;
    static constexpr int StripBottom = 239;

    // The frame numbered index; the foot, when given, is drawn over it.
    static Picture Draw(int index, const QRect& foot = QRect())
    {
        Picture picture(Width, Height);
        quint32 state = 2166136261u ^ static_cast<quint32>(index) * 16777619u;
        for (int y = 0; y < Height; ++y)
        {
            int red = 96, green = 100, blue = 92; // track
            if (y >= BoardTop && y <= BoardBottom)
                red = green = blue = 225; // board
            else if (y > BoardBottom && y <= StripBottom)
                red = 150, green = 120, blue = 90; // plasticine
            for (int x = 0; x < Width; ++x)
            {
                state = state * 1664525u + 1013904223u;
                const int noise = static_cast<int>((state >> 24) % 17) - 8;
                picture.Set(x, y, static_cast<quint8>(red + noise), static_cast<quint8>(green + noise),
                            static_cast<quint8>(blue + noise));
            }
        }
        if (!foot.isNull())
            picture.Fill(foot, 24, 22, 30); // a black spike shoe
        return picture;
    }
};

} // namespace Test
