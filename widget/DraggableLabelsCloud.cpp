/*
 * Creates markers on the parent view and finds them again by index to relabel them. Each marker's
 * Moved signal ends in OnMoved, which sends it on as the cloud's own, so a listener connects once
 * however many markers come and go.
 */
#include "DraggableLabelsCloud.h"

#include "DraggableLabel.h"

#include <QWidget>

namespace Hv::Widget
{

DraggableLabelsCloud::DraggableLabelsCloud(QWidget* parent) : QObject(nullptr), _parent(parent)
{
}

DraggableLabelsCloud::~DraggableLabelsCloud() = default;

void DraggableLabelsCloud::AddLabel(int index, QString text, QString time, int position)
{
    auto* label = new DraggableLabel(_parent, index);
    // The size must be set before SetText and SetTime, which compute the tag's outline from it.
    label->setGeometry(position, 100, 155, 16);
    label->show();
    label->SetText(std::move(text));
    label->SetTime(std::move(time));
    connect(label, &DraggableLabel::Moved, this, &DraggableLabelsCloud::OnMoved);
    _labels.append(label);
}

void DraggableLabelsCloud::SetLabel(int index, QString text, QString time)
{
    for (const auto& label : qAsConst(_labels))
    {
        // The guarded pointer is null once the view has deleted the label.
        if (label && label->GetIndex() == index)
        {
            label->SetText(text);
            label->SetTime(time);
        }
    }
}

void DraggableLabelsCloud::ClearLabels()
{
    // Taken out of the list first, so nothing reached from a destructor sees a half-cleared list.
    const QList<QPointer<DraggableLabel>> labels = std::move(_labels);
    _labels.clear();
    for (const auto& label : labels)
        delete label.data();
}

void DraggableLabelsCloud::OnMoved(int index, int position)
{
    emit Moved(index, position);
}

} // namespace Hv::Widget
