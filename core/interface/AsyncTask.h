#pragma once

#include "tool/Logger.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <exception>

namespace Hv::Interface
{

// Runs a frame handler on the global thread pool. Nothing thrown there may
// escape into the pool: it is traced on the "throw" channel.
template <typename Handler> void RunOnPool(Handler handler)
{
    QThreadPool::globalInstance()->start([handler]() mutable {
        try
        {
            handler();
        }
        catch (const std::exception& error)
        {
            Tool::Logger::Trace(QStringLiteral("throw"), QString::fromLocal8Bit(error.what()));
        }
        catch (...)
        {
            Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("OnNewFrameAsync"));
        }
    });
}

} // namespace Hv::Interface
