#pragma once

#include "hvwidget_export.h"

#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaLine.h"
#include "enum/ControlFrameType.h"
#include "setting/VideoProcessorSettings.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLayout;
class QMimeData;
class QMovie;
class QVBoxLayout;

namespace Hv::Widget
{

class DraggableLabelsCloud;
class TimeTable;

// The picture area of the main window: shows the newest of the frames given to
// it (at most 5 wait, older ones are dropped), with the operator's brightness
// and contrast, 1:1 or fitted to the view, with the overlay lines on top. A
// click on the picture becomes a ControlFrame (type 4, "X"/"Y" in picture
// pixels at any zoom), a tracked move one of type 2. Line-scan frames (one
// timestamp per picture column) get a time ruler above the picture and a
// draggable marker per event of their "Events" metadata; dropping a marker
// moves its event to the time of the line it was dropped on.
//
// The frame's shared pixels are only read: levels and overlays work on a
// private copy. GUI thread only.
class HVWIDGET_EXPORT VideoFrameWidget : public QWidget
{
    Q_OBJECT

public:
    // Joins the given layout (and with it the layout's widget as parent).
    explicit VideoFrameWidget(QLayout* layout);
    ~VideoFrameWidget() override;

    void SetFrame(Entity::DeviceFrame frame);
    // Reads "Brightness" and "Contrast" as plain integers, clamped to -255..255
    // and 0..900; redraws only when either changed.
    void SetParameters(Setting::VideoProcessorSettings settings);
    void Initialize(Setting::VideoProcessorSettings settings);
    // A negative layer (or one beyond 255) is ignored.
    void SetMeta(Entity::DeviceMeta meta, int layer);
    void ClearMeta(int layer);
    void ClearMeta();
    void ClearFrame();
    void ActivateMouseTracking();
    void DeactivateMouseTracking();
    void ActivateDropEvents(QString extension);
    void ActivateWaitingMode();
    void DeactivateWaitingMode();
    void DisableWaitingMode();

signals:
    void NewFrame(Hv::Entity::ControlFrame command);
    void DropEvent(QString path);

public slots:
    void OnShowContextMenu(QPoint point);
    void UpdateTimerFunction();
    void WaitingTimerFunction();
    void CopyToClipboard();
    void OnMoved(int index, int position);
    void DrawMeta(QImage& image, Hv::Entity::DeviceMeta meta);
    void DrawLines(QImage& image, Hv::Entity::DeviceMetaLine line);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void Zoom(int x, int y);
    double CalculateFitToFrameScale();
    // point in this widget's coordinates.
    void Action(QPoint point, Hv::Entity::ControlFrameType type);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void UpdateImage(Entity::DeviceFrame frame);
    void UpdateHeader(Entity::DeviceFrame frame);
    void UpdateEvents(Entity::DeviceFrame frame);
    QImage MakeImage(Entity::DeviceFrame frame, int width, int height);
    QImage ZoomImage(QImage image, double scale);
    void DrawLayers(QImage& image);
    void DrawSpinner(QImage& image);
    int GetTimePosition(Entity::DeviceFrame frame, quint64 time);
    QImage MakeHeader(Entity::DeviceFrame frame, int width);

    void Press(Qt::MouseButton button, QPoint point);
    void Move(QPoint point);
    // Whether the frame can be drawn: pixels, width and height of at least 1,
    // and a buffer holding width x height x 3 bytes.
    static bool HasPicture(const Entity::DeviceFrame& frame);
    static QString TimeText(quint64 time);
    // The one local file of the drop extension that the data names, if any.
    bool AcceptsDrop(const QMimeData* data, QString* path) const;

    QVBoxLayout* _layout;
    QGraphicsScene* _headerScene;
    QGraphicsView* _headerView;
    QGraphicsScene* _imageScene;
    QGraphicsView* _imageView;
    QGraphicsPixmapItem* _imageItem = nullptr;
    DraggableLabelsCloud* _labels;
    TimeTable* _timeTable;

    // The last settings given, held as their shared data: assigning a settings
    // record would write its clamped values back into the caller's data.
    Entity::Bucket _settings;
    QMap<int, Entity::DeviceMeta> _layers;
    Entity::DeviceFrame _currentFrame;
    // The frame drawn last: its markers are the ones on the view, so a dropped
    // marker edits its events (a newer frame may already wait).
    Entity::DeviceFrame _shownFrame;
    QList<Entity::DeviceFrame> _pendingFrames;
    QString _dropExtension;
    int _zoomMode = 0;
    double _scale = 1.0;
    int _brightness = 0;
    int _contrast = 100;
    int _waitingBrightness = 200;
    int _waitingContrast = 50;
    int _bytesPerPixel = 3;
    std::unique_ptr<uchar[]> _displayBuffer;
    int _displayBufferSize = 0;
    bool _waiting = false;
    bool _tracking = false;
    QTimer _waitingTimer;
    QMovie* _spinner;
    int _spinnerCounter = 0;
    QTimer _updateTimer;
};

} // namespace Hv::Widget
