#pragma once

// What every application test sets up first: private settings, the shared types,
// enough pool threads for the long-running loops, and the timing network kept on
// loopback, on ports of the test's own. Also the user's settings file, written
// before a controller starts.

#include "GroupLink.h"
#include "KelvaroProgram.h"
#include "SubnetLink.h"
#include "support/ControlPorts.h"

#include "entity/Bucket.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Test
{

inline bool WriteUserSettings(const Hv::Entity::Bucket& settings);

// Also starts from no user settings: the last run's controller wrote its own back.
inline void PrepareApplicationTests()
{
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    ReserveThreadPool();
    qputenv("KELVARO_CONTROL_INTERFACES", "lo");
    qputenv("KELVARO_CONTROL_BROADCAST", "127.255.255.255");
    ReserveControlPorts(
        {Hv::Module::Control::Network::SubnetLink::Port, Hv::Module::Control::Network::GroupLink::Port});
    WriteUserSettings(Hv::Entity::Bucket());
}

// Replaces the user's settings file (none at all when the bucket is empty).
inline bool WriteUserSettings(const Hv::Entity::Bucket& settings)
{
    const QString path = Hv::Entity::Bucket::GetSettingsFilePath();
    QFile::remove(path);
    if (settings.GetCategoriesCount() == 0 && settings.GetCount() == 0)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return settings.Serialize(path);
}

inline Hv::Entity::Bucket ReadUserSettings()
{
    Hv::Entity::Bucket settings;
    const QString path = Hv::Entity::Bucket::GetSettingsFilePath();
    if (QFile::exists(path))
        settings.Deserialize(path);
    return settings;
}

} // namespace Test
