#pragma once

#include "hvcore_export.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Hv::Exception
{

// Asks the operator to choose one of several items (a camera among those found,
// a timing device to listen to). Thrown by a module's initialisation or handed
// to the controller, and answered through the module initializer.
class HVCORE_EXPORT SelectionHandler
{
public:
    // Code 0 and nothing to choose: only for the meta-type system.
    SelectionHandler();
    SelectionHandler(int code, const QString& subject, const QStringList& options);
    SelectionHandler(int code, const QString& subject, const QString& prompt, const QStringList& options);
    SelectionHandler(const SelectionHandler& other);
    SelectionHandler& operator=(const SelectionHandler& other);
    ~SelectionHandler();

    // 5200 for a device choice.
    int Code = 0;
    // What is to be chosen: "camera", "Photofinish", "Corvisk".
    QString Subject;
    // The producer's own question; the window builds its own label instead.
    QString Prompt;
    // The items in the order offered (device serials).
    QStringList Options;
};

} // namespace Hv::Exception

Q_DECLARE_METATYPE(Hv::Exception::SelectionHandler)
