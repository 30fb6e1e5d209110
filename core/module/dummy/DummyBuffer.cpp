/*
 * Takes the meta-object's class name, namespace included, and sets the status to Placeholder.
 */
#include "module/dummy/DummyBuffer.h"

namespace Hv::Module::Buffer::Dummy
{

DummyBuffer::DummyBuffer()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(Hv::Enum::ModuleStatus::Placeholder);
}

} // namespace Hv::Module::Buffer::Dummy
