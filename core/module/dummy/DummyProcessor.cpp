/*
 * Names each placeholder by its meta-object's class name and marks its status Placeholder.
 */
#include "module/dummy/DummyProcessor.h"

namespace Hv::Module::Processor::Dummy
{

DummyProcessor::DummyProcessor()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(Hv::Enum::ModuleStatus::Placeholder);
}

} // namespace Hv::Module::Processor::Dummy
