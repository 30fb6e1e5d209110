#include "GroupLink.h"

#include "setting/ControlNetworkSettings.h"
#include "tool/Logger.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonArray>
#include <QNetworkInterface>
#include <QSet>
#include <QUdpSocket>

#include <vector>

namespace Hv::Module::Control::Network
{

namespace
{

// A key as the parser reads it, escapes resolved.
QString KeyText(const char* begin, const char* end, bool escaped)
{
    if (!escaped)
        return QString::fromUtf8(begin, int(end - begin));
    // A lone string in an array names no key, so the parser can resolve it safely.
    const QByteArray quoted = "[\"" + QByteArray(begin, int(end - begin)) + "\"]";
    return QJsonDocument::fromJson(quoted).array().at(0).toString();
}

// As deep as Qt's parser follows a document's arrays and objects; it refuses anything deeper.
constexpr std::size_t DeepestNesting = 1024;

// Whether the text must be kept from the parser: some object names a key twice, or the
// nesting goes deeper than the parser follows. Qt 5.15's parser never frees the values
// of a key named twice, so such a document must not reach it; a deeper one it refuses
// in any case, and the scan stops there rather than follow it to its end. Text that is
// no JSON may answer either way: the parser refuses it as well.
bool IsRefused(const QByteArray& text)
{
    struct Level
    {
        bool object;
        bool keyNext;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    const char* at = text.constData();
    const char* const end = at + text.size();
    while (at < end)
    {
        const char c = *at++;
        if (c == '"')
        {
            const char* const begin = at;
            bool escaped = false;
            while (at < end && *at != '"')
            {
                if (*at == '\\')
                {
                    escaped = true;
                    ++at;
                }
                ++at;
            }
            if (at >= end)
                return false;
            if (!levels.empty() && levels.back().keyNext)
            {
                Level& level = levels.back();
                level.keyNext = false;
                const QString key = KeyText(begin, at, escaped);
                if (level.keys.contains(key))
                    return true;
                level.keys.insert(key);
            }
            ++at;
        }
        else if (c == '{' || c == '[')
        {
            if (levels.size() == DeepestNesting)
                return true;
            levels.push_back({c == '{', c == '{', {}});
        }
        else if (c == '}' || c == ']')
        {
            if (levels.empty())
                return false;
            levels.pop_back();
        }
        else if (c == ',' && !levels.empty() && levels.back().object)
            levels.back().keyNext = true;
    }
    return false;
}

} // namespace

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Exception::ErrorHandler;
using Hv::Setting::ControlNetworkSettings;

HV_NETWORK_LINK_DEFINITIONS(GroupLink)

QHostAddress GroupLink::GetGroup()
{
    return QHostAddress(QStringLiteral("239.255.23.02"));
}

GroupLink::GroupLink() : NetworkControlModule(QStringLiteral("GroupLink"), Port) {}

GroupLink::~GroupLink()
{
    Shutdown();
}

QString GroupLink::FindSerial(const QJsonObject& document)
{
    // "cameras" decides even when it names no camera.
    if (document.contains(QLatin1String("cameras")))
    {
        const QStringList names = document.value(QLatin1String("cameras")).toObject().keys();
        return names.isEmpty() ? QString() : names.first();
    }
    if (document.contains(QLatin1String("mousemove")))
        return document.value(QLatin1String("mousemove"))
            .toObject()
            .value(QLatin1String("camera"))
            .toString();
    return QString();
}

QUdpSocket* GroupLink::CreateSocket()
{
    QUdpSocket* socket = BindSocket(QHostAddress(QHostAddress::AnyIPv4));
    const QHostAddress group = GetGroup();
    // A name that no adapter bears would leave the module deaf and mute without a word.
    QString failed = ControlNetworkSettings::GetUnknownInterfaces().value(0);
    const QList<QNetworkInterface> adapters =
        failed.isEmpty() ? ControlNetworkSettings::GetEligibleInterfaces() : QList<QNetworkInterface>();
    for (const QNetworkInterface& adapter : adapters)
    {
        if (!socket->joinMulticastGroup(group, adapter))
        {
            failed = adapter.name();
            break;
        }
    }
    if (failed.isEmpty())
        return socket;
    delete socket;
    Hv::Tool::Logger::Trace(
        QStringLiteral("throw"),
        QStringLiteral("%1\tcannot join %2 on %3").arg(GetName(), group.toString(), failed));
    throw ErrorHandler(this, 4204, failed, true);
}

ControlFrame GroupLink::ReadDatagram(QUdpSocket* socket)
{
    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::MulticastMessage;
    const QNetworkDatagram datagram = ReceiveOne(socket);
    frame.Time = Now();

    // A socket bound to the port hears other groups on it, and unicasts, as well.
    if (!datagram.isValid() || datagram.destinationAddress() != GetGroup())
    {
        frame.Type = ControlFrameType::None;
        return frame;
    }

    if (IsRefused(datagram.data()))
    {
        frame.Type = ControlFrameType::None;
        return frame;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(datagram.data(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
    {
        frame.Type = ControlFrameType::None;
        return frame;
    }

    frame.Data.SetJson(document);
    const QString serial = FindSerial(document.object());
    if (serial.isEmpty())
        frame.Type = ControlFrameType::None;
    else
        frame.Name = serial;
    frame.Data.Add(QStringLiteral("SenderIP"), ToIpv4Text(datagram.senderAddress()));
    return frame;
}

void GroupLink::SendDatagram(QUdpSocket* socket, const QByteArray& bytes)
{
    const QHostAddress group = GetGroup();
    for (const QNetworkInterface& adapter : ControlNetworkSettings::GetEligibleInterfaces())
    {
        socket->setMulticastInterface(adapter);
        socket->writeDatagram(bytes, group, GetPort());
    }
}

void GroupLink::ReleaseSocket(QUdpSocket* socket)
{
    const QHostAddress group = GetGroup();
    for (const QNetworkInterface& adapter : ControlNetworkSettings::GetEligibleInterfaces())
        socket->leaveMulticastGroup(group, adapter);
}

} // namespace Hv::Module::Control::Network
