#pragma once

#include "hvcore_export.h"

#include <QMetaType>
#include <QString>

namespace Hv::Exception
{

// A message for the operator that is not a failure, sent to the window by signal.
class HVCORE_EXPORT MessageHandler
{
public:
    // Type 0 (neither information nor critical), empty text: only for the meta-type system.
    MessageHandler();
    MessageHandler(int type, const QString& text);
    MessageHandler(const MessageHandler& other);
    MessageHandler& operator=(const MessageHandler& other);
    ~MessageHandler();

    // 1 information, 2 critical error.
    int Type = 0;
    QString Text;
};

} // namespace Hv::Exception

Q_DECLARE_METATYPE(Hv::Exception::MessageHandler)
