/*
 * Leaves Idle for Placeholder during construction, before any receiver can be connected.
 */
#include "module/dummy/DummyControl.h"

namespace Hv::Module::Control::Dummy
{

DummyControl::DummyControl()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(Hv::Enum::ModuleStatus::Placeholder);
}

} // namespace Hv::Module::Control::Dummy
