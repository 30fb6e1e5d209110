#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace Hv::Widget
{

class DraggableLabel;

// The event markers of one frame view: creates them on that view, relabels them
// and deletes them, and relays their moves as one signal. The labels are
// children of the view; the cloud only keeps the list. GUI thread only.
//
// Internal to the widget library (not exported).
class DraggableLabelsCloud : public QObject
{
    Q_OBJECT

public:
    explicit DraggableLabelsCloud(QWidget* parent);
    ~DraggableLabelsCloud() override;

    // A 155 x 16 marker at (position, 100).
    void AddLabel(int index, QString text, QString time, int position);
    // Every label of that index, however many, gets the text and then the time.
    void SetLabel(int index, QString text, QString time);
    // Deletes every label with its line. Not from a label's own event handler:
    // the label would be gone under it.
    void ClearLabels();

signals:
    void Moved(int index, int position);

public slots:
    void OnMoved(int index, int position);

private:
    QWidget* _parent;
    QList<QPointer<DraggableLabel>> _labels;
};

} // namespace Hv::Widget
