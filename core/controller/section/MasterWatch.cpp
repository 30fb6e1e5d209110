/*
 * Judges a master's messages and reaches the operator for the sections that follow it. IsLate
 * first averages the frame intervals, then measures later frames against one and a half times that
 * average until Restart. TakeCorviskStatus is static and keeps its memory in the caller's two
 * references, so a caller must hand in the same pair each time. AskOperator allows one open
 * question per thread, and Beep posts its sound to the application's thread.
 */
#include "controller/section/MasterWatch.h"

#include "controller/GenericController.h"
#include "tool/Logger.h"

#include <QApplication>
#include <QMetaMethod>

namespace Hv::Controller::Section
{

bool MasterWatch::IsLate(qint64 time)
{
    // Nothing to measure against: the frame leaves the memory as it was.
    if (time <= 0 || (_previousTime != 0 && time <= _previousTime))
        return false;

    const qint64 interval = _previousTime != 0 ? time - _previousTime : 0;
    bool late = false;
    if (!_calibrated)
    {
        if (_previousTime != 0)
            _intervalSum += interval;
        // On a fresh object the 102nd frame gets here with 101 frames counted and 101 intervals
        // summed. A mean of 1000000 gives a time-out of 1500000; the frame that fixes it is not
        // judged itself.
        if (_messageCount > _countLimit)
        {
            const qint64 average = _intervalSum / _messageCount;
            _timeout = average * 3 / 2;
            _calibrated = true;
            Hv::Tool::Logger::Trace(QStringLiteral("CommunicationIssues"),
                                    QStringLiteral("Communication initialized with timeout %1").arg(_timeout));
        }
    }
    else
    {
        late = _previousTime != 0 && interval > _timeout;
    }
    _messageCount += 1;
    _previousTime = time;
    return late;
}

void MasterWatch::Restart()
{
    _calibrated = false;
    _messageCount = 0;
    _intervalSum = 0;
    _timeout = 0;
}

qint32 MasterWatch::TakeCorviskStatus(const Hv::Entity::Bucket& message, qint32& lastCode, qint32& arrivalCount)
{
    bool readable = false;
    qint32 code = message.GetString(QStringLiteral("Status")).toInt(&readable, 10);
    if (!readable)
        return 0;
    qint32 arrivals = 0;
    // Without this field the count is taken as 0 and compared like any other.
    if (message.IsExist(QStringLiteral("Arrivals")))
    {
        arrivals = message.GetString(QStringLiteral("Arrivals")).toInt(&readable, 10);
        if (!readable)
            return 0;
    }

    if (code == lastCode)
    {
        // Idle and ready repeat the count of the race before: nothing new.
        if (code == CorviskIdle || code == CorviskReady)
            return 0;
        if (arrivals == arrivalCount)
            return 0;
        if (code == CorviskArrival || code == CorviskArrivalAgain)
        {
            arrivalCount = arrivals;
            return 0;
        }
        // The count moved while the status stayed: an arrival message went missing.
        code = MissingArrivalCode;
    }

    const qint32 previousCount = arrivalCount;
    // After a missing arrival this stores MissingArrivalCode, so the next plain 2048 differs from
    // it and is reported as running again.
    lastCode = code;
    arrivalCount = arrivals;
    if (code == CorviskIdle || code == CorviskReady)
        arrivalCount = 0;
    if (code == MissingArrivalCode)
        Hv::Tool::Logger::Trace(QStringLiteral("MissingArrivals"),
                                QStringLiteral("Arrival signal was missing for index %1 with last index %2")
                                    .arg(arrivals)
                                    .arg(previousCount));
    return code;
}

namespace
{
// Set while a section's question waits for the operator on this thread.
thread_local bool operatorAsked = false;
} // namespace

QString MasterWatch::AskOperator(GenericController* controller, const Hv::Exception::SelectionHandler& selection)
{
    if (!controller || operatorAsked)
        return QString();
    if (!controller->isSignalConnected(QMetaMethod::fromSignal(&GenericController::ModuleSelectionRequired)))
        return QString();

    // The destructor clears the flag even when the selection throws; otherwise this thread could
    // never ask again.
    struct Asking
    {
        Asking() { operatorAsked = true; }
        ~Asking() { operatorAsked = false; }
    } asking;
    return controller->ProcessModuleSelection(selection);
}

void MasterWatch::Beep()
{
    // QApplication::beep needs the GUI thread; a headless run has nothing to sound.
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(application))
        return;
    // Queued to the application object, so the caller neither waits for the sound nor has to be on
    // that thread.
    QMetaObject::invokeMethod(application, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

} // namespace Hv::Controller::Section
