// The operator dialogs: module errors, the offline question, device choices and messages.

#include "GeneralView.h"

#include "ui_GeneralView.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

// ---------------------------------------------------------------- operator dialogs

void GeneralView::OnModuleErrorOccurred(Hv::Exception::ErrorHandler error)
{
    // Shows a modal box in one of two forms and then answers with exactly one ModuleErrorSolved.
    // The short text comes from the error code, while the full message sits in the expandable
    // details.
    QMessageBox box;
    box.setText(Hv::Exception::ErrorHandler::GetCodeText(error.Code));
    box.setDetailedText(error.GetMessage());
    if (error.RetryAllowed)
    {
        box.setInformativeText(tr("Do you want to retry?"));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Close);
        // The default button is what Enter triggers, so a quick confirmation retries. Without
        // permission to retry, Close is the single answer offered and the outcome is Failed.
        box.setDefaultButton(QMessageBox::Retry);
    }
    else
    {
        box.setInformativeText(tr("Application will close"));
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Close);
        box.setDefaultButton(QMessageBox::Close);
    }
    // Keeps the box wide enough for the code's text.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(350, 50, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0, 1,
                      grid->columnCount());
    // exec blocks this function but runs its own event loop, so timers and queued signals,
    // including another error, can still be handled while the box is open.
    const int answer = box.exec();
    // Anything other than Retry counts as Failed, including dismissing the box with Escape.
    emit ModuleErrorSolved(answer == QMessageBox::Retry ? Hv::Enum::ModuleStatus::InProgress
                                                        : Hv::Enum::ModuleStatus::Failed);
}

// Asks a yes or no question and reports it through ModuleOfflineSolved. Ok gives Offline; Cancel
// or closing the window gives Failed, so the sender gets an answer either way.
void GeneralView::OnModuleOfflineRequest()
{
    QMessageBox box;
    box.setText(tr("Do you want to run the application in offline mode?"));
    box.setInformativeText(tr("Offline mode"));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const int answer = box.exec();
    emit ModuleOfflineSolved(answer == QMessageBox::Ok ? Hv::Enum::ModuleStatus::Offline
                                                       : Hv::Enum::ModuleStatus::Failed);
}

void GeneralView::OnModuleSelectionRequired(Hv::Exception::SelectionHandler selection)
{
    QString label = selection.Code == 5200 ? tr("Select one of detected") : tr("No text is available");
    // The subject arrives as runtime text, so it is looked up under QObject's translation context
    // and not this class's. A subject without a translation is appended unchanged.
    if (!selection.Subject.isEmpty())
        label += QStringLiteral(" ") + QObject::tr(selection.Subject.toUtf8().constData());
    // Calling first() on an empty list is not allowed, hence the test. The value serves both as
    // the preselection and as the text sent on cancel.
    const QString first = selection.Options.isEmpty() ? QString() : selection.Options.first();

    QInputDialog dialog;
    dialog.setWindowTitle(tr("Selection requested"));
    dialog.setLabelText(label);
    dialog.setComboBoxItems(selection.Options);
    // Typing is switched off so that the answer is one of the offered options and not free text.
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(first);
    // Cancelling still sends the first option, together with Failed. Receivers must check the
    // status before using the text.
    if (dialog.exec() == QDialog::Accepted)
        emit ModuleSelectionSolved(Hv::Enum::ModuleStatus::Ready, dialog.textValue());
    else
        emit ModuleSelectionSolved(Hv::Enum::ModuleStatus::Failed, first);
}

// Maps the message type to an icon and a prefix, shows the box and sends no signal afterwards,
// since no answer is expected.
void GeneralView::OnModuleMessageOccurred(Hv::Exception::MessageHandler message)
{
    QString prefix;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.Type)
    {
    // These types show their text alone, without icon or prefix. A type not listed in this switch
    // is still shown, marked as undefined, so that no message is lost.
    case -1:
    case 0:
    case 3:
        break;
    case 1:
        icon = QMessageBox::Information;
        break;
    case 2:
        prefix = tr("Critical error");
        icon = QMessageBox::Critical;
        break;
    default:
        prefix = tr("Undefined code");
        break;
    }
    QString text = prefix;
    // The colon appears only between two non-empty parts. Type 2 with the text "disk full" gives
    // "Critical error: disk full", type 1 gives "disk full", and type 2 without text gives the
    // prefix alone.
    if (!message.Text.isEmpty())
        text += (prefix.isEmpty() ? QString() : QStringLiteral(": ")) + message.Text;

    QMessageBox box;
    box.setText(text);
    box.setIcon(icon);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
}

void GeneralView::OnClosing(Hv::Exception::ErrorHandler reason)
{
    QMessageBox box;
    box.setText(Hv::Exception::ErrorHandler::GetCodeText(reason.Code));
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    // Sent after the box is dismissed, so the operator can read the reason before closing goes on.
    emit Close();
}

// Asks the main event loop to end and returns; the program leaves once control is back in that
// loop. OnClosing itself just announces Close and does not quit.
void GeneralView::OnClosed()
{
    QCoreApplication::quit();
}

void GeneralView::OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler error)
{
    // This code clears both labels without showing an error text.
    if (error.Code == -1)
    {
        ShowPath(_ui->PlaybackFileNameLabel, QString());
        _ui->PlaybackFileDurationLabel->setText(QString());
        return;
    }
    // The text is the module's own (a path, a library's message): shown as text, not markup.
    ShowPath(_ui->PlaybackFileNameLabel, QStringLiteral("<font color = 'red'>") + error.Text.toHtmlEscaped() +
                                             QStringLiteral("< / font>"));
    // The duration is cleared along with the name, so the length of an earlier file does not stay
    // next to an error.
    _ui->PlaybackFileDurationLabel->setText(QString());
}

// Informs the operator and nothing more: no signal is sent and the playback labels keep their
// contents.
void GeneralView::ShowBadPlaybackFile(Hv::Exception::ErrorHandler error)
{
    QMessageBox box;
    box.setText(tr("File have wrong format"));
    box.setDetailedText(error.GetMessage());
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
}
