/*
 * Frames enter through SetFrame, wait in a queue and are taken one at a time by Update, which a
 * zero-interval timer calls until the queue is empty. Update draws the picture first, then the
 * ruler, then the markers, because the last two are measured against the scene rectangle that the
 * picture sets. The pixels are copied into one reused buffer, levelled there, scaled, overlaid and
 * put into a single pixmap item. Mouse input runs the other way, from widget point to scene point
 * to picture pixel through _scale, and leaves as a ControlFrame signal. Waiting mode swaps in its
 * own levels and ignores presses until a frame arrives or the mode is ended.
 */
#include "VideoFrameWidget.h"

#include "DraggableLabelsCloud.h"
#include "TimeTable.h"

#include "tool/Converter.h"
#include "tool/Logger.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

namespace Hv::Widget
{

using Entity::ControlFrame;
using Entity::ControlFrameType;
using Entity::DeviceFrame;
using Entity::DeviceMeta;
using Entity::DeviceMetaLine;

namespace
{
constexpr int maximumPending = 5;
// Layers are walked from 0 up without gaps; a bound keeps a wild number from
// filling the map with millions of empty layers.
constexpr int maximumLayer = 255;
constexpr int rulerHeight = 90;

// Timer handlers and event handlers run straight from Qt's event loop: nothing may escape them.
template <typename Work> void Guarded(const char* where, Work work)
{
    try
    {
        work();
    }
    catch (const std::exception& error)
    {
        Tool::Logger::Trace(QStringLiteral("throw"),
                            QStringLiteral("VideoFrameWidget::%1: %2").arg(QLatin1String(where), error.what()));
    }
    catch (...)
    {
        // What is not a std::exception carries no text to log, so only the place is named.
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("VideoFrameWidget::%1").arg(QLatin1String(where)));
    }
}

// Overlay coordinates in scene pixels, cut toward zero and kept where the
// painter's integer arithmetic is safe (it clips what lies outside).
int ScaledCoordinate(int value, double scale)
{
    // A scale of 0 counts as unscaled. With scale 0.5, 101 gives 50.5 and so 50, and -3 gives -1.
    // The clamp comes before the cast because converting a double beyond the int range is
    // undefined.
    const double scaled = scale != 0.0 ? double(value) * scale : double(value);
    return int(std::clamp(std::trunc(scaled), -1.0e6, 1.0e6));
}
} // namespace

// The timers are members and also children of this widget. Members are destroyed before the
// QWidget base deletes its children, so they have left the child list by then and are not deleted
// twice.
VideoFrameWidget::VideoFrameWidget(QLayout* layout) : QWidget(nullptr), _waitingTimer(this), _updateTimer(this)
{
    if (layout != nullptr)
        layout->addWidget(this);

    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);

    _headerScene = new QGraphicsScene(this);
    _headerView = new QGraphicsView(_headerScene, this);
    _headerView->setObjectName(QStringLiteral("HeaderView"));
    _headerView->setStyleSheet(QStringLiteral("border: 0px"));
    _headerView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _headerView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _headerView->setFixedHeight(rulerHeight);
    _headerView->setAcceptDrops(false);
    _headerView->hide();
    // Stretch 0 against the picture's 1: the ruler keeps its fixed height, and while it is hidden
    // the picture gets that space too.
    _layout->addWidget(_headerView, 0);

    _imageScene = new QGraphicsScene(this);
    _imageView = new QGraphicsView(_imageScene, this);
    _imageView->setObjectName(QStringLiteral("ImageView"));
    _imageView->setStyleSheet(QStringLiteral("border: 0px"));
    // Drops are the frame view's own; the views would take them for their scenes.
    _imageView->setAcceptDrops(false);
    _imageView->viewport()->setAcceptDrops(false);
    // Presses on the picture would reach this widget anyway, moves would not:
    // both are taken from the picture's viewport.
    _imageView->viewport()->installEventFilter(this);
    _layout->addWidget(_imageView, 1);

    setMouseTracking(true);

    _timeTable = new TimeTable();
    _timeTable->setParent(this);
    _labels = new DraggableLabelsCloud(this);
    connect(_labels, &DraggableLabelsCloud::Moved, this, &VideoFrameWidget::OnMoved);

    _waitingTimer.setObjectName(QStringLiteral("WaitingTimer"));
    _waitingTimer.setInterval(500);
    _updateTimer.setObjectName(QStringLiteral("UpdateTimer"));
    // An interval of 0 fires once the events already queued are handled, so drawing a backlog of
    // frames does not shut out input.
    _updateTimer.setInterval(0);
    connect(&_waitingTimer, &QTimer::timeout, this, &VideoFrameWidget::WaitingTimerFunction);
    connect(&_updateTimer, &QTimer::timeout, this, &VideoFrameWidget::UpdateTimerFunction);

    // The ruler has no visible scroll bar of its own; following the picture's keeps each time
    // above its column.
    connect(_imageView->horizontalScrollBar(), &QScrollBar::valueChanged, _headerView->horizontalScrollBar(),
            &QScrollBar::setValue);

    _spinner = new QMovie(QStringLiteral(":/HvWidget/Resources/Spinner.gif"), QByteArray(), this);
}

VideoFrameWidget::~VideoFrameWidget()
{
    // The labels are this widget's children and go with it; the cloud only lists them.
    delete _labels;
}

// The frame is kept twice on purpose: the queue feeds the coming ticks, while _currentFrame lets a
// later zoom, resize or level change redraw the newest picture after the queue has run dry.
void VideoFrameWidget::SetFrame(DeviceFrame frame)
{
    _waitingTimer.stop();
    _waiting = false;
    _currentFrame = frame;
    _pendingFrames.append(frame);
    _updateTimer.start();
}

void VideoFrameWidget::SetParameters(Setting::VideoProcessorSettings settings)
{
    // Plain integers: the typed view would clamp a darkening brightness to 0.
    const int brightness = std::clamp(settings.GetInt(QStringLiteral("Brightness"), 0), -255, 255);
    const int contrast = std::clamp(settings.GetInt(QStringLiteral("Contrast"), 100), 0, 900);
    // Stored before the comparison below, so that waiting mode sees a new Width or Height even
    // when neither level changed.
    _settings = settings;
    if (brightness == _brightness && contrast == _contrast)
        return;
    _brightness = brightness;
    _contrast = contrast;
    Update();
}

void VideoFrameWidget::Initialize(Setting::VideoProcessorSettings settings)
{
    SetParameters(std::move(settings));
}

void VideoFrameWidget::SetMeta(DeviceMeta meta, int layer)
{
    if (layer < 0 || layer > maximumLayer)
        return;
    // A second call for the same layer replaces its overlay.
    _layers.insert(layer, meta);
    Update();
}

void VideoFrameWidget::ClearMeta(int layer)
{
    if (layer < _layers.size())
        _layers.remove(layer);
}

void VideoFrameWidget::ClearMeta()
{
    // Nothing is redrawn here: lines already painted stay in the shown picture until the next
    // Update.
    _layers.clear();
}

void VideoFrameWidget::ClearFrame()
{
    // The queue goes first; otherwise Update would take a waiting frame instead of the empty one.
    _pendingFrames.clear();
    _currentFrame = DeviceFrame();
    Update();
}

void VideoFrameWidget::ActivateMouseTracking()
{
    _tracking = true;
    setMouseTracking(true);
    // Moves over the picture reach its viewport, not this widget.
    _imageView->viewport()->setMouseTracking(true);
}

void VideoFrameWidget::DeactivateMouseTracking()
{
    // The flag is needed besides Qt's own tracking, because Qt still delivers moves with tracking
    // off while a button is held down.
    _tracking = false;
    setMouseTracking(false);
    _imageView->viewport()->setMouseTracking(false);
}

void VideoFrameWidget::ActivateDropEvents(QString extension)
{
    // Given without its dot, which AcceptsDrop puts in front. Until an extension is set, every
    // drop is refused.
    _dropExtension = std::move(extension);
    setAcceptDrops(true);
}

void VideoFrameWidget::ActivateWaitingMode()
{
    const Setting::VideoProcessorSettings settings(_settings);
    const int width = settings.Width;
    const int height = settings.Height;
    // A current picture with as many bytes as the configured size stays on as the waiting picture;
    // otherwise a zeroed one takes its place.
    const bool keep = HasPicture(_currentFrame) &&
                      qint64(_bytesPerPixel) * _currentFrame.Width * _currentFrame.Height ==
                          qint64(_bytesPerPixel) * width * height;
    if (!keep)
    {
        DeviceFrame black;
        black.Kind = 1;
        black.Width = width;
        black.Height = height;
        black.Size = _bytesPerPixel * width * height;
        if (black.InitializeFrame())
            std::memset(black.GetPixels(), 0, std::size_t(black.Size));
        // This frame is not queued: it is drawn by the next Update that finds no frame waiting.
        _currentFrame = black;
    }
    _spinnerCounter = 0;
    _waitingTimer.start(500);
    _waiting = true;
}

void VideoFrameWidget::DeactivateWaitingMode()
{
    _waitingTimer.stop();
    _waiting = false;
    // The redraw brings back the operator's levels at once. DisableWaitingMode leaves the shown
    // picture as it is until something else redraws it.
    Update();
}

void VideoFrameWidget::DisableWaitingMode()
{
    _waitingTimer.stop();
    _waiting = false;
}

void VideoFrameWidget::OnShowContextMenu(QPoint point)
{
    auto* menu = new QMenu(tr("Context menu"), this);
    // popup returns at once while the menu stays open, so the menu must outlive this call and
    // deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("Copy to clipboard"));
    connect(copy, &QAction::triggered, this, &VideoFrameWidget::CopyToClipboard);
    menu->popup(mapToGlobal(point));
}

void VideoFrameWidget::UpdateTimerFunction()
{
    Guarded("UpdateTimerFunction", [this] {
        // With 8 frames waiting, the 3 oldest are dropped, Update draws the fourth, and 4 remain
        // for the next ticks.
        while (_pendingFrames.size() > maximumPending)
            _pendingFrames.removeFirst();
        Update();
        // Checked after Update has taken its frame, so the last one is drawn before the timer
        // stops; SetFrame starts it again.
        if (_pendingFrames.isEmpty())
            _updateTimer.stop();
    });
}

void VideoFrameWidget::WaitingTimerFunction()
{
    ++_spinnerCounter;
    // With 8 images the counter runs from 0 to 7. A movie that reports no images keeps it at 0.
    if (_spinnerCounter >= _spinner->frameCount())
        _spinnerCounter = 0;
    // This is QWidget's repaint request, not Update: it takes no frame from the queue.
    update();
}

void VideoFrameWidget::CopyToClipboard()
{
    Guarded("CopyToClipboard", [this] {
        // The copy is made at the picture's own size with the levels applied, but without zoom or
        // overlay lines.
        if (!HasPicture(_currentFrame))
            return;
        // A copy of its own: the display buffer is overwritten by the next picture.
        const QImage image = MakeImage(_currentFrame, _currentFrame.Width, _currentFrame.Height).copy();
        if (!image.isNull())
            QGuiApplication::clipboard()->setImage(image);
    });
}

void VideoFrameWidget::OnMoved(int index, int position)
{
    Guarded("OnMoved", [this, index, position] {
        DeviceFrame frame = _shownFrame;
        const int count = frame.Timestamps.size();
        const double sceneWidth = _imageScene->sceneRect().width();
        if (count < 2 || sceneWidth <= 0.0)
            return;
        const double viewWidth = _imageView->viewport()->width();
        double x = position;
        if (viewWidth > sceneWidth)
            x = std::trunc(position - (viewWidth - sceneWidth) * 0.5);
        x += _imageView->horizontalScrollBar()->value();
        // A marker dropped beside a centred picture takes the nearest line.
        const double line = std::trunc((double(count) / sceneWidth) * x);
        const int lineIndex = int(std::clamp(line, 0.0, double(count - 1)));
        const quint64 time = frame.Timestamps.at(lineIndex);
        // The key is the index as decimal text, the same key UpdateEvents reads, so the next
        // redraw finds the marker's new time.
        frame.Metadata.GetCategory(QStringLiteral("Events")).Add(QString::number(index), time);
        _labels->SetLabel(index, QStringLiteral("Event ") + QString::number(index), TimeText(time));
    });
}

void VideoFrameWidget::DrawMeta(QImage& image, DeviceMeta meta)
{
    for (const auto& item : qAsConst(meta.Items))
    {
        if (int(item.Type) == 3)
            DrawLines(image, DeviceMetaLine(item));
    }
}

void VideoFrameWidget::DrawLines(QImage& image, DeviceMetaLine line)
{
    QPen pen;
    QLine segment;
    // The image is already zoomed, so line coordinates in picture pixels are scaled here: X0 of
    // 100 lands at 50 when _scale is 0.5. An unknown category returns before any painter is
    // opened.
    switch (int(line.Category))
    {
    case 1:
        pen = QPen(Qt::red, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        segment = QLine(ScaledCoordinate(line.X0, _scale), ScaledCoordinate(line.Y0, _scale),
                        ScaledCoordinate(line.X1, _scale), ScaledCoordinate(line.Y1, _scale));
        break;
    case 2:
        pen = QPen(Qt::blue, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        segment = QLine(ScaledCoordinate(line.X0, _scale), ScaledCoordinate(line.Y0, _scale),
                        ScaledCoordinate(line.X1, _scale), ScaledCoordinate(line.Y1, _scale));
        break;
    case 3:
        // A vertical marker down the whole picture as shown.
        pen = QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        segment = QLine(ScaledCoordinate(line.X0, _scale), 0, ScaledCoordinate(line.X0, _scale), image.height());
        break;
    default:
        return;
    }
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setPen(pen);
    painter.drawLine(segment);
}

void VideoFrameWidget::mousePressEvent(QMouseEvent* event)
{
    Press(event->button(), event->pos());
}

void VideoFrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    Move(event->pos());
}

void VideoFrameWidget::Zoom(int, int)
{
    // Mode 1 is fitted, mode 0 is one to one. The redraw that follows also takes a waiting frame
    // if there is one.
    if (_zoomMode == 1)
    {
        _zoomMode = 0;
        _scale = 1.0;
    }
    else
    {
        _zoomMode = 1;
        _scale = CalculateFitToFrameScale();
    }
    Update();
}

double VideoFrameWidget::CalculateFitToFrameScale()
{
    // Update stores the frame it is about to draw in _shownFrame before UpdateImage calls this, so
    // the scale fits that picture and not a newer one still waiting.
    const DeviceFrame& frame = HasPicture(_shownFrame) ? _shownFrame : _currentFrame;
    // Nothing to fit yet: the first picture shown recomputes it.
    if (frame.Width < 1 || frame.Height < 1)
        return _scale > 0.0 ? _scale : 1.0;
    // A collapsed view still gives a positive scale (a picture of a pixel or so).
    const double width = std::max(1, _imageView->width() - 2);
    const double height = std::max(1, _imageView->height() - 2);
    // The smaller ratio keeps the whole picture in view: a view of 642 x 482 and a frame of 1280 x
    // 720 give min(0.5, 0.667), so 0.5.
    return std::min(width / frame.Width, height / frame.Height);
}

void VideoFrameWidget::Action(QPoint point, ControlFrameType type)
{
    // Written as a negated comparison so that NaN is refused along with 0 and negative scales,
    // since the scale is a divisor below.
    if (!(_scale > 0.0) || _imageView->isHidden())
        return;
    // Through the picture's viewport, so the ruler above a line-scan picture
    // does not shift the picture's rows.
    QWidget* viewport = _imageView->viewport();
    const QPointF scenePoint = _imageView->mapToScene(viewport->mapFrom(this, point));
    const int x = qRound(scenePoint.x());
    const int y = qRound(scenePoint.y());
    const QRectF scene = _imageScene->sceneRect();
    if (x < 0 || y < 0 || x > scene.width() || y > scene.height())
        return;

    ControlFrame command;
    command.Type = type;
    // The scene is as large as the zoomed picture, so dividing by the scale leads back to picture
    // pixels: scene x 150 at scale 0.5 is pixel 300.
    command.Data.Add(QStringLiteral("X"), int(x / _scale));
    command.Data.Add(QStringLiteral("Y"), int(y / _scale));
    emit NewFrame(command);
}

void VideoFrameWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A fitted scale depends on the size of the view, so the picture must be drawn again.
    Guarded("resizeEvent", [this] { Update(); });
}

void VideoFrameWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // The same test as in dropEvent, without asking for the path, so the cursor promises only what
    // a drop would accept.
    if (AcceptsDrop(event->mimeData(), nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VideoFrameWidget::dropEvent(QDropEvent* event)
{
    QString path;
    if (!AcceptsDrop(event->mimeData(), &path))
    {
        event->ignore();
        return;
    }
    emit DropEvent(path);
    event->acceptProposedAction();
}

bool VideoFrameWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _imageView->viewport())
    {
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press. Treating it as a press keeps quick
        // clicks from being lost; two quick right clicks toggle the zoom twice.
        case QEvent::MouseButtonDblClick:
        {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = _imageView->viewport()->mapTo(this, mouse->pos());
            Guarded("mousePressEvent", [this, mouse, point] { Press(mouse->button(), point); });
            // Consumed here: if passed on, the press could climb to mousePressEvent of this widget
            // and be acted on twice.
            return true;
        }
        case QEvent::MouseMove:
        {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = _imageView->viewport()->mapTo(this, mouse->pos());
            Guarded("mouseMoveEvent", [this, point] { Move(point); });
            return false;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VideoFrameWidget::Update()
{
    // Every redraw, also one asked for by a zoom, resize or level change, moves the queue on by
    // one frame. Only with an empty queue is the newest frame drawn again.
    DeviceFrame frame = _pendingFrames.isEmpty() ? _currentFrame : _pendingFrames.takeFirst();
    // Cleared before anything can return early, so a frame without events or without a picture
    // does not keep the markers of the last one.
    _labels->ClearLabels();
    _shownFrame = frame;
    UpdateImage(frame);
    UpdateHeader(frame);
    UpdateEvents(frame);
}

void VideoFrameWidget::UpdateImage(DeviceFrame frame)
{
    if (!HasPicture(frame))
    {
        _imageView->hide();
        return;
    }
    QImage image = MakeImage(frame, frame.Width, frame.Height);
    if (image.isNull())
    {
        _imageView->hide();
        return;
    }
    // Worked out again for each picture, so the fit survives a new frame size or a resized view.
    if (_zoomMode == 1)
        _scale = CalculateFitToFrameScale();
    image = ZoomImage(image, _scale);
    // Drawn after zooming, so pens keep their width on screen whatever the scale.
    DrawLayers(image);
    DrawSpinner(image);

    // One pixmap item, kept from picture to picture.
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (_imageItem == nullptr)
    {
        _imageScene->clear();
        _imageItem = _imageScene->addPixmap(pixmap);
    }
    else
    {
        _imageItem->setPixmap(pixmap);
    }
    // Set explicitly because a scene's automatic rectangle grows with its items but never shrinks,
    // and clicks, ruler and markers are measured against it.
    _imageScene->setSceneRect(QRectF(image.rect()));
    _imageView->show();
}

void VideoFrameWidget::UpdateHeader(DeviceFrame frame)
{
    // The ruler belongs to a picture: none without one.
    if (frame.Timestamps.size() < 2 || !HasPicture(frame))
    {
        _headerView->hide();
        return;
    }
    // As wide as the zoomed picture, so both scroll over the same range.
    const QImage header = MakeHeader(frame, int(_imageScene->sceneRect().width()));
    if (header.isNull())
    {
        _headerView->hide();
        return;
    }
    _headerScene->clear();
    _headerScene->addPixmap(QPixmap::fromImage(header));
    _headerScene->setSceneRect(QRectF(header.rect()));
    _headerView->show();
    // The scroll bar connection reports only changes, so a ruler just shown or resized has to be
    // aligned by hand.
    _headerView->horizontalScrollBar()->setValue(_imageView->horizontalScrollBar()->value());
}

void VideoFrameWidget::UpdateEvents(DeviceFrame frame)
{
    if (!HasPicture(frame) || !frame.Metadata.IsCategoryExist(QStringLiteral("Events")))
        return;
    const Entity::Bucket events = frame.Metadata.GetCategory(QStringLiteral("Events"));
    const int count = events.GetCount();
    for (int i = 0; i < count; ++i)
    {
        // Not a number reads 0, which lies before any line: no marker.
        const quint64 time = events.GetULongLong(QString::number(i));
        const int x = GetTimePosition(frame, time);
        // Outside the frame's times the position is -1, and columns scrolled out on the left come
        // out below 0; neither gets a marker.
        if (x > 0)
            _labels->AddLabel(i, QStringLiteral("Event ") + QString::number(i), TimeText(time), x);
    }
}

QImage VideoFrameWidget::MakeImage(DeviceFrame frame, int width, int height)
{
    // The size must be the frame's own: the copy below takes the pixels as one block and does no
    // scaling.
    if (!HasPicture(frame) || width != frame.Width || height != frame.Height)
        return QImage();
    const int size = _bytesPerPixel * width * height;
    if (size != _displayBufferSize)
    {
        // The old buffer is freed before the new one is requested, so the two never exist
        // together. The size is 0 in between, so that after a failed allocation the next call
        // tries again.
        _displayBuffer.reset();
        _displayBufferSize = 0;
        _displayBuffer.reset(new (std::nothrow) uchar[std::size_t(size)]);
        if (!_displayBuffer)
            return QImage();
        _displayBufferSize = size;
    }
    uchar* buffer = _displayBuffer.get();
    std::memcpy(buffer, frame.GetPixels(), std::size_t(size));
    Tool::Converter::Brightnes(buffer, size, _waiting ? _waitingBrightness : _brightness);
    Tool::Converter::Contrast(buffer, size, _waiting ? _waitingContrast : _contrast);
    // The image only wraps the buffer and is valid until the next call. The row length is passed
    // because QImage otherwise expects rows padded to 4 bytes: 5 pixels take 15 bytes here, not
    // 16.
    return QImage(buffer, width, height, _bytesPerPixel * width, QImage::Format_RGB888);
}

QImage VideoFrameWidget::ZoomImage(QImage image, double scale)
{
    if (scale == 1.0)
        return image;
    // Rounds half up, so 101 pixels at 0.5 become 51, and never falls below 1, as a size of 0
    // would give a null image.
    const int width = std::max(1, int(std::floor(image.width() * scale + 0.5)));
    const int height = std::max(1, int(std::floor(image.height() * scale + 0.5)));
    return image.scaled(width, height, Qt::KeepAspectRatio, Qt::FastTransformation);
}

void VideoFrameWidget::DrawLayers(QImage& image)
{
    if (_layers.isEmpty())
        return;
    // The size grows as gaps are filled, which is what lets the loop reach the highest layer. With
    // only layer 2 set it starts at 1, the empty layers 0 and 1 raise it to 3, and layer 2 is
    // drawn. Higher layers are painted over lower ones.
    for (int layer = 0; layer < _layers.size(); ++layer)
    {
        if (!_layers.contains(layer))
            _layers.insert(layer, DeviceMeta());
        DrawMeta(image, _layers.value(layer));
    }
}

void VideoFrameWidget::DrawSpinner(QImage&)
{
    // The waiting picture is the pale frame alone; the spinner keeps time but is not drawn.
}

int VideoFrameWidget::GetTimePosition(DeviceFrame frame, quint64 time)
{
    const QList<quint64>& stamps = frame.Timestamps;
    const int count = stamps.size();
    if (count < 2 || time < stamps.first() || time > stamps.last())
        return -1;
    // Finds the first line at or after the time, which needs ascending timestamps. For 100, 200,
    // 300, 400 and time 250 the index is 2; in a scene 800 wide that is x 400, and a view 1000
    // wide adds a margin of 100 for 500.
    int index = 0;
    while (index < count && stamps.at(index) < time)
        ++index;
    const double sceneWidth = _imageScene->sceneRect().width();
    int x = int((sceneWidth / count) * index) - _imageView->horizontalScrollBar()->value();
    const double viewWidth = _imageView->viewport()->width();
    if (viewWidth > sceneWidth)
        x = int((viewWidth - sceneWidth) * 0.5 + x);
    return x;
}

QImage VideoFrameWidget::MakeHeader(DeviceFrame frame, int width)
{
    return _timeTable->GetHeader(frame.Timestamps, width);
}

void VideoFrameWidget::Press(Qt::MouseButton button, QPoint point)
{
    if (_waiting)
        return;
    if (button == Qt::LeftButton)
        Action(point, ControlFrameType::Click);
    else if (button == Qt::RightButton)
        Zoom(point.x(), point.y());
}

void VideoFrameWidget::Move(QPoint point)
{
    // Other moves are dropped here, since some arrive even when tracking is off.
    if (_tracking)
        Action(point, ControlFrameType::Move);
}

bool VideoFrameWidget::HasPicture(const DeviceFrame& frame)
{
    // The product is formed in 64 bits: 40000 x 20000 x 3 is 2.4 billion, more than an int can
    // hold.
    return frame.GetPixels() != nullptr && frame.Width >= 1 && frame.Height >= 1 &&
           qint64(3) * frame.Width * frame.Height <= qint64(frame.GetBufferLength());
}

QString VideoFrameWidget::TimeText(quint64 time)
{
    // Timestamps are in microseconds: 65250000 becomes 65250 ms, shown as 01:05.250 where the
    // local zone is whole hours from UTC. Hours are left out, so times an hour apart read alike.
    return QDateTime::fromMSecsSinceEpoch(qint64(time / 1000)).toString(QStringLiteral("mm:ss.zzz"));
}

bool VideoFrameWidget::AcceptsDrop(const QMimeData* data, QString* path) const
{
    if (_dropExtension.isEmpty() || data == nullptr || !data->hasFormat(QStringLiteral("text/uri-list")))
        return false;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1)
        return false;
    const QUrl& url = urls.first();
    // A file URL that names a host points to another machine's share and is refused.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString file = url.toLocalFile();
    if (!file.endsWith(QLatin1Char('.') + _dropExtension, Qt::CaseSensitive))
        return false;
    // Written only on success; a refused drop leaves the caller's string untouched.
    if (path != nullptr)
        *path = file;
    return true;
}

} // namespace Hv::Widget
