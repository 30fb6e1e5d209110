#pragma once

// Shared by the main window form tests: a controller that answers the form's
// getters and is never started, a view that opens its protected operations to
// the tests, and a guard that fails a test on any connection by name that Qt
// could not make.

#include "GeneralView.h"

#include "controller/GenericController.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

class ViewControllerDouble : public Hv::Controller::GenericController
{
public:
    QString Name = QStringLiteral("Kelvaro");
    QString Version = QStringLiteral("v1.0.5");
    QString Description = QStringLiteral("<b>Kelvaro</b> measures distances");
    QString Extension = QStringLiteral("kel");
    QString Type = QStringLiteral("Video");

    void PrepareParameters() override {}
    void CreateModules() override {}
    Hv::Entity::Bucket GetRecordingMetadata() override { return Hv::Entity::Bucket(); }
    void LoadCalibration() override {}
    QString GetApplicationName() override { return Name; }
    QString GetApplicationVersion() override { return Version; }
    QString GetApplicationDescription() override { return Description; }
    QString GetVideoFileExtension() override { return Extension; }
    QString GetVideoFileType() override { return Type; }
};

class ExposedView : public GeneralView
{
public:
    using GeneralView::GeneralView;

    using GeneralView::ActivateDropEvents;
    using GeneralView::ActivateFilterEvents;
    using GeneralView::ActivateMouseTracking;
    using GeneralView::AddCustomControl;
    using GeneralView::GetDoubleValue;
    using GeneralView::GetMaximum;
    using GeneralView::GetMinimum;
    using GeneralView::GetParameterIcon;
    using GeneralView::GetParameterLayout;
    using GeneralView::GetSize;
    using GeneralView::GetValue;
    using GeneralView::IsChecked;
    using GeneralView::SetActiveTab;
    using GeneralView::SetBoolValue;
    using GeneralView::SetChecked;
    using GeneralView::SetController;
    using GeneralView::SetDisabled;
    using GeneralView::SetIcon;
    using GeneralView::SetPixmap;
    using GeneralView::SetRange;
    using GeneralView::SetReadOnly;
    using GeneralView::SetText;
    using GeneralView::SetTooltip;
    using GeneralView::SetValue;
    using GeneralView::SetVisible;
};

// Collects every "QObject::connect" complaint while installed.
class ConnectWarnings
{
public:
    static void Install() { _previous = qInstallMessageHandler(&ConnectWarnings::Handle); }
    static QStringList Take()
    {
        QStringList taken = Messages();
        Messages().clear();
        return taken;
    }

private:
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("QObject::connect")))
            Messages().append(message);
        if (_previous)
            _previous(type, context, message);
    }
    static inline QtMessageHandler _previous = nullptr;
};
