#pragma once

// Raw Aravis for the simulator tests: owned devices and streams, a GError that
// frees itself, and a device opened on one simulated camera by address.

#include "GigeTypes.h"

#include <QString>
#include <QtGlobal>

// GLib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <arv.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <memory>

namespace AravisTest
{

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using DevicePtr = std::unique_ptr<ArvDevice, GObjectUnref>;
using StreamPtr = std::unique_ptr<ArvStream, GObjectUnref>;

struct GErrorHolder
{
    GError* Error = nullptr;
    ~GErrorHolder() { g_clear_error(&Error); }
    GError** operator&() { return &Error; }
    explicit operator bool() const { return Error != nullptr; }
    int Code() const { return Error ? Error->code : 0; }
    QString Text() const { return Error ? QString::fromUtf8(Error->message) : QString(); }
};

inline GInetAddress* InetAddress(quint32 address)
{
    return g_inet_address_new_from_string(Hv::Gige::Ipv4Text(address).toLatin1().constData());
}

// With range and access checks on, as a careful client works.
inline DevicePtr OpenDevice(quint32 host, quint32 camera)
{
    GInetAddress* hostAddress = InetAddress(host);
    GInetAddress* cameraAddress = InetAddress(camera);
    GErrorHolder error;
    ArvDevice* device = arv_gv_device_new(hostAddress, cameraAddress, &error);
    g_object_unref(hostAddress);
    g_object_unref(cameraAddress);
    if (!device)
        qWarning("arv_gv_device_new: %s", qPrintable(error.Text()));
    else
    {
        arv_device_set_range_check_policy(device, ARV_RANGE_CHECK_POLICY_ENABLE);
        arv_device_set_access_check_policy(device, ARV_ACCESS_CHECK_POLICY_ENABLE);
    }
    return DevicePtr(device);
}

// A stream on the device with buffers for its payload, as a client on loopback
// needs it (no packet socket). Its socket has room for four pictures, and at least
// a megabyte, as the program's camera layer gives it: sized to one picture, a
// receiver held up for a frame period on a busy machine loses whole pictures.
// Packets lost on the way are asked for again, as a client does on a real network.
inline StreamPtr CreateStream(ArvDevice* device, int buffers)
{
    arv_gv_device_set_stream_options(ARV_GV_DEVICE(device), ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);
    GErrorHolder error;
    StreamPtr stream(arv_device_create_stream(device, nullptr, nullptr, &error));
    if (!stream)
    {
        qWarning("arv_device_create_stream: %s", qPrintable(error.Text()));
        return stream;
    }
    const gint64 payload = arv_device_get_integer_feature_value(device, "PayloadSize", nullptr);
    const gint socketBytes = gint(std::min<gint64>(std::max<gint64>(4 * payload, 1024 * 1024), G_MAXINT));
    // A frame is given up a second after its latest packet, not the library's
    // 100 ms: on a busy machine the camera's answer to a resend request, or the
    // library's own thread, may be held up longer than that. A thread held up loses
    // whatever of a picture overflows its socket: every packet of a frame may be asked
    // for again, twice over, not only the library's quarter.
    g_object_set(stream.get(), "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_FIXED, "socket-buffer-size",
                 socketBytes, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, "frame-retention",
                 guint(1000000), "packet-request-ratio", 2.0, nullptr);
    for (int i = 0; i < buffers; ++i)
        arv_stream_push_buffer(stream.get(), arv_buffer_new_allocate(size_t(payload)));
    return stream;
}

} // namespace AravisTest
