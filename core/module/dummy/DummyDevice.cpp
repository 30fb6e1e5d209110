/*
 * Takes its name from DummyDevice's own meta-object, even when a subclass is built.
 */
#include "module/dummy/DummyDevice.h"

namespace Hv::Module::Device::Dummy
{

DummyDevice::DummyDevice()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(Hv::Enum::ModuleStatus::Placeholder);
}

} // namespace Hv::Module::Device::Dummy
