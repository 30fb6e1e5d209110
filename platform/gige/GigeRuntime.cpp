#include "GigeRuntime.h"

#include "GigeError.h"
#include "GigeNetwork.h"

#include <QMutex>
#include <QMutexLocker>

#include <arv.h>

namespace Hv::Gige
{

namespace
{
QMutex& CountMutex()
{
    static QMutex mutex;
    return mutex;
}

int& Count()
{
    static int count = 0;
    return count;
}

void CheckLibrary()
{
    const unsigned major = arv_get_major_version();
    const unsigned minor = arv_get_minor_version();
    if (major == 0 && minor < 8)
        throw GigeError(GigeError::Kind::Other, QStringLiteral("The GigE Vision library %1.%2.%3 is older than 0.8")
                                                   .arg(major)
                                                   .arg(minor)
                                                   .arg(arv_get_micro_version()));
}

void CheckInterfaces()
{
    // The default (every adapter) may well be empty on a machine without a network;
    // a setting someone wrote that matches nothing is a mistake to say at once.
    const QStringList entries = GigeNetwork::GetInterfaceSetting();
    if (!entries.isEmpty() && GigeNetwork::GetInterfaces().isEmpty())
        throw GigeError(GigeError::Kind::NotFound,
                        QStringLiteral("No network adapter matches the camera interface setting \"%1\"")
                            .arg(entries.join(QLatin1Char(','))));
}
} // namespace

GigeRuntime::GigeRuntime()
{
    CheckLibrary();
    CheckInterfaces();
    QMutexLocker lock(&CountMutex());
    ++Count();
}

GigeRuntime::~GigeRuntime()
{
    QMutexLocker lock(&CountMutex());
    if (--Count() == 0)
        arv_shutdown();
}

int GigeRuntime::GetCount()
{
    QMutexLocker lock(&CountMutex());
    return Count();
}

} // namespace Hv::Gige
