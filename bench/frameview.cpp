// The frame view drawing camera pictures: what each 1920 × 1200 frame costs the
// GUI thread from SetFrame to a painted picture.
//
//   frameview
//
// A shown frame view (offscreen platform, 1:1, brightness 30, contrast 120, a
// reference and a scale line) is given frames through SetFrame; each is left to
// drain through the view's update timer and the picture's viewport is then
// repainted synchronously. The same again for line-scan frames of 1920 stamps
// with the time ruler and 3 event markers (the whole view repainted: ruler,
// markers and picture). The reference is the bare minimum of showing such a
// picture: QPixmap::fromImage of the same RGB picture and its paint on a widget
// of the same size, measured in the same run. The frames are distinct pictures,
// together far larger than the processor's caches. Measure it pinned:
// taskset -c 0 frameview

#include "DraggableLabel.h"
#include "VideoFrameWidget.h"

#include "entity/DeviceMetaLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

using Hv::Entity::DeviceFrame;
using Hv::Widget::VideoFrameWidget;

constexpr int Width = 1920;
constexpr int Height = 1200;
constexpr int Variants = 8;
constexpr int WarmUp = 10;
constexpr int Rounds = 200;
constexpr double TargetMilliseconds = 8.0;

DeviceFrame Picture(int variant, bool lineScan)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = Width;
    frame.Height = Height;
    frame.Size = Width * Height * 3;
    frame.InitializeFrame();
    uchar* pixels = frame.GetPixels();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            uchar* p = pixels + (qsizetype(y) * Width + x) * 3;
            p[0] = uchar(x + variant * 7);
            p[1] = uchar(y + variant * 3);
            p[2] = uchar((x ^ y) + variant);
        }
    if (lineScan)
    {
        // A line every 500 µs from 59.5 s on: a minute boundary in the picture.
        for (int i = 0; i < Width; ++i)
            frame.Timestamps.append(59500000ULL + quint64(variant) * 1000 + quint64(i) * 500);
        auto events = frame.Metadata.GetCategory(QStringLiteral("Events"));
        for (int e = 0; e < 3; ++e)
            events.Add(QString::number(e), frame.Timestamps.at(300 + e * 600));
    }
    return frame;
}

Hv::Entity::DeviceMeta Calibration()
{
    Hv::Entity::DeviceMeta meta;
    for (int category : {1, 2})
    {
        Hv::Entity::DeviceMetaLine line;
        line.Type = 3;
        line.Category = category;
        line.X0 = category == 1 ? 600 : 1300;
        line.Y0 = 300;
        line.X1 = category == 1 ? 640 : 1340;
        line.Y1 = 1150;
        meta.Items.append(line);
    }
    return meta;
}

// The reference: a widget that paints one pixmap.
class PixmapWidget : public QWidget
{
public:
    QPixmap Pixmap;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, Pixmap);
    }
};

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

// Milliseconds per frame through the frame view.
double MeasureView(bool lineScan)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new VideoFrameWidget(layout);
    // Room for the picture 1:1, and for the ruler above it.
    window.resize(Width, Height + (lineScan ? 90 : 0));
    window.show();
    QApplication::processEvents();

    Hv::Setting::VideoProcessorSettings settings;
    settings.Add(QStringLiteral("Brightness"), 30);
    settings.Add(QStringLiteral("Contrast"), 120);
    view->SetParameters(settings);
    view->SetMeta(Calibration(), 0);

    std::vector<DeviceFrame> frames;
    for (int i = 0; i < Variants; ++i)
        frames.push_back(Picture(i, lineScan));
    auto* timer = view->findChild<QTimer*>(QStringLiteral("UpdateTimer"));
    QWidget* painted = lineScan ? static_cast<QWidget*>(view)
                                : view->findChild<QGraphicsView*>(QStringLiteral("ImageView"))->viewport();

    std::vector<double> times;
    QElapsedTimer clock;
    for (int round = 0; round < WarmUp + Rounds; ++round)
    {
        clock.start();
        view->SetFrame(frames[std::size_t(round % Variants)]);
        while (timer->isActive())
            QApplication::processEvents();
        painted->repaint();
        if (round >= WarmUp)
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // What was measured must have been drawn: the ruler and the three markers.
    auto* header = view->findChild<QGraphicsView*>(QStringLiteral("HeaderView"));
    if (lineScan && (header->isHidden() || view->findChildren<Hv::Widget::DraggableLabel*>().size() != 3))
        std::fprintf(stderr, "line-scan frames shown without their ruler or markers\n");
    return Mean(times);
}

// Milliseconds per frame for the bare pixmap and paint.
double MeasureReference()
{
    PixmapWidget widget;
    widget.resize(Width, Height);
    widget.show();
    QApplication::processEvents();
    std::vector<DeviceFrame> frames;
    for (int i = 0; i < Variants; ++i)
        frames.push_back(Picture(i, false));

    std::vector<double> times;
    QElapsedTimer clock;
    for (int round = 0; round < WarmUp + Rounds; ++round)
    {
        const DeviceFrame& frame = frames[std::size_t(round % Variants)];
        clock.start();
        const QImage image(frame.GetPixels(), Width, Height, Width * 3, QImage::Format_RGB888);
        widget.Pixmap = QPixmap::fromImage(image);
        widget.repaint();
        if (round >= WarmUp)
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return Mean(times);
}

void Print(const char* name, double value, double reference)
{
    std::printf("%s: %.2f ms (reference: %.2f ms pixmap and paint, ratio %.2f, target mean <= %.0f ms)\n", name,
                value, reference, value / reference, TargetMilliseconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const double reference = MeasureReference();
    Print("frameview_area_scan_mean", MeasureView(false), reference);
    Print("frameview_line_scan_mean", MeasureView(true), reference);
    return 0;
}
