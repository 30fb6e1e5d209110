#pragma once

// Shared by the main window form tests: a controller that answers the form's
// getters and is never started, a view that opens its protected operations to
// the tests, and a guard that fails a test on any connection by name that Qt
// could not make.

#include "GeneralView.h"

#include "controller/GenericController.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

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

    using GeneralView::DurationToTime;
    using GeneralView::FillAboutPage;
    using GeneralView::FillDirectory;
    using GeneralView::FillLanguages;
    using GeneralView::FillLibrariesInformation;
    using GeneralView::FillLibrariesList;
    using GeneralView::FillLibrariesVersions;
    using GeneralView::LoadLanguage;
    using GeneralView::OnApplicationStatusChanged;
    using GeneralView::OnControlStatusChanged;
    using GeneralView::OnPlaybackParametersChanged;
    using GeneralView::OnRecorderStatusChanged;
    using GeneralView::OnRecordingFileNameButtonClicked;
    using GeneralView::ShowPlaybackDirection;
    using GeneralView::UpdateControllingParametersControls;
    using GeneralView::UpdateRecordingControls;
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

// Every signal GeneralView itself declares, each with a spy; Emitted lists
// "signature xN" for each signal sent at all.
struct ViewSignalSpies
{
    explicit ViewSignalSpies(GeneralView* view)
    {
        const QMetaObject& meta = GeneralView::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const QByteArray signal = QByteArray("2") + method.methodSignature();
            spies.emplace_back(std::make_unique<QSignalSpy>(view, signal.constData()));
            names.append(QString::fromLatin1(method.methodSignature()));
        }
    }
    QStringList Emitted(const QStringList& except = QStringList()) const
    {
        QStringList emitted;
        for (size_t i = 0; i < spies.size(); ++i)
        {
            const QString& name = names[int(i)];
            if (spies[i]->isEmpty() || except.contains(name.left(name.indexOf(QLatin1Char('(')))))
                continue;
            emitted.append(QStringLiteral("%1 x%2").arg(name).arg(spies[i]->size()));
        }
        return emitted;
    }
    // The arguments of every emission of one signal, by its name.
    QList<QList<QVariant>> Calls(const QString& name) const
    {
        for (size_t i = 0; i < spies.size(); ++i)
            if (names[int(i)].startsWith(name + QLatin1Char('(')))
                return *spies[i];
        return {};
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    QStringList names;
};

// Answers the modal dialogs a slot opens: each answer runs once a modal widget
// shows up (polled, as the dialog's own event loop runs), in order. Answered
// counts the dialogs answered.
class ModalDriver : public QObject
{
public:
    using Answer = std::function<void(QWidget*)>;

    ModalDriver()
    {
        _timer.setInterval(5);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] { Poll(); });
    }
    void Queue(Answer answer)
    {
        _answers.push_back(std::move(answer));
        _timer.start();
    }
    int Pending() const { return int(_answers.size()); }
    int Answered = 0;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog's address may come back for the next one: mark the answered instead.
        if (!modal || modal->property("answeredByDriver").toBool() || _answers.empty())
            return;
        modal->setProperty("answeredByDriver", true);
        Answer answer = std::move(_answers.front());
        _answers.erase(_answers.begin());
        if (_answers.empty())
            _timer.stop();
        ++Answered;
        answer(modal);
    }
    QTimer _timer;
    std::vector<Answer> _answers;
};

// A name of that many characters, in words as an operator writes them.
inline QString LongName(int length)
{
    QString name;
    while (name.size() < length)
        name += QStringLiteral("Long jump women final ");
    name.truncate(length);
    if (name.endsWith(QLatin1Char(' ')))
        name[length - 1] = QLatin1Char('s');
    return name;
}

// Lays a window out to the top: each layout asks its parent's to follow by a posted
// request, handed on level by level until none is left.
inline void Settle()
{
    for (int level = 0; level < 16; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
