// GigeCameraSim: one simulated GigE Vision camera on a loopback address, for the
// run command and for trying the camera tools by hand. It answers discovery sent
// to 127.255.255.255 and runs until SIGTERM or SIGINT.

#include "GigeError.h"
#include "GigeTypes.h"
#include "SimulatedSegment.h"
#include "SimulatorProtocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

using namespace Hv::Gige;
using namespace Hv::Gige::Sim;

namespace
{

// Exit status for a command line that was refused; main returns 1 when the camera cannot be
// started.
constexpr int BadOptions = 2;
constexpr quint32 LoopbackHost = 0x7f000001;
constexpr quint32 LoopbackMask = 0xff000000;

// A signal handler gets no context argument, so the pipe is global: main reads from [0], the
// handler writes to [1].
int stopPipe[2] = {-1, -1};

// Restricted to write(), which is async-signal-safe; Qt calls, streams and allocation are not
// allowed in a handler.
void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

// Hands back the exit status, so main can report and leave in one statement.
int Refuse(const QString& message)
{
    QTextStream(stderr) << "GigeCameraSim: " << message << '\n';
    return BadOptions;
}

// Takes minimum to maximum, both included, in multiples of step. With 16, 4096 and 4, "640" passes
// and "642" fails because 642 % 4 is 2. Text that is no number or overflows int clears ok. On
// refusal *value keeps what it held.
bool ReadInteger(const QString& text, int minimum, int maximum, int step, int* value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < minimum || number > maximum || number % step != 0)
        return false;
    *value = number;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("GigeCameraSim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("One simulated GigE Vision camera on a loopback address."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("The camera's loopback address (default 127.0.0.2)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption serial(
        QStringLiteral("serial"),
        QStringLiteral(
            "Serial number, 1 to 15 bytes (default SIM0001, or 40012345 and 17012345 for the families)."),
        QStringLiteral("serial"));
    const QCommandLineOption family(QStringLiteral("family"),
                                    QStringLiteral("Camera family: generic, basler or pointgray."),
                                    QStringLiteral("family"), QStringLiteral("generic"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Picture width, 16 to 4096, a multiple of 4."),
                                   QStringLiteral("pixels"), QStringLiteral("640"));
    const QCommandLineOption height(QStringLiteral("height"),
                                    QStringLiteral("Picture height, 16 to 4096, a multiple of 2."),
                                    QStringLiteral("pixels"), QStringLiteral("480"));
    const QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("Frames a second, 1 to 120."),
                                 QStringLiteral("rate"), QStringLiteral("25"));
    const QCommandLineOption pixelFormat(
        QStringLiteral("pixel-format"),
        QStringLiteral("rgb (RGB8Packed) or bayer (BayerRG8); by default the family's own "
                       "(bayer for basler, rgb otherwise)."),
        QStringLiteral("format"));
    const QCommandLineOption jumpEvery(
        QStringLiteral("jump-every"),
        QStringLiteral("Seconds from one landing of the simulated jumper to the next, 2 to 3600, or 0 for a "
                       "single landing that stays (default 8)."),
        QStringLiteral("seconds"), QStringLiteral("8"));
    parser.addOptions({address, serial, family, width, height, fps, pixelFormat, jumpEvery});
    // parse() leaves errors and --help to the code below; process() would end the program itself,
    // with its own exit status.
    if (!parser.parse(QCoreApplication::arguments()))
        return Refuse(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
    {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    // The family comes first because it replaces the whole setup; the options read further down
    // then overwrite single fields of it.
    const QString familyName = parser.value(family);
    CameraSetup setup;
    if (familyName == QLatin1String("basler"))
        setup = CameraSetup::Basler(QStringLiteral("40012345"));
    else if (familyName == QLatin1String("pointgray"))
        setup = CameraSetup::PointGray(QStringLiteral("17012345"));
    else if (familyName != QLatin1String("generic"))
        return Refuse(
            QStringLiteral("--family takes generic, basler or pointgray, not \"%1\"").arg(familyName));
    const quint32 cameraAddress = Ipv4FromText(parser.value(address));
    if (cameraAddress == 0 || (cameraAddress & LoopbackMask) != (LoopbackHost & LoopbackMask)
        || cameraAddress == LoopbackHost || (cameraAddress & 0xff) == 0 || cameraAddress == 0x7fffffff)
        return Refuse(QStringLiteral("--address must be a loopback address 127.x.y.z other than 127.0.0.1, not \"%1\"")
                          .arg(parser.value(address)));
    // The option has no default value, so without it the family's serial stays in place.
    if (parser.isSet(serial))
        setup.Serial = parser.value(serial);
    // The limit counts UTF-8 bytes, not characters: eight two-byte letters make 16 bytes and are
    // refused. The serial register spans 16 bytes, which leaves one for the closing zero.
    if (setup.Serial.isEmpty() || setup.Serial.toUtf8().size() > 15)
        return Refuse(QStringLiteral("--serial takes 1 to 15 bytes"));
    if (!ReadInteger(parser.value(width), 16, 4096, 4, &setup.Width))
        return Refuse(QStringLiteral("--width takes 16 to 4096, a multiple of 4"));
    if (!ReadInteger(parser.value(height), 16, 4096, 2, &setup.Height))
        return Refuse(QStringLiteral("--height takes 16 to 4096, a multiple of 2"));
    bool rateOk = false;
    setup.FrameRate = parser.value(fps).toDouble(&rateOk);
    if (!rateOk || setup.FrameRate < 1.0 || setup.FrameRate > 120.0)
        return Refuse(QStringLiteral("--fps takes 1 to 120"));
    // 0 is a valid choice meaning one landing that stays, so the range starts there and the single
    // value 1 is refused separately. The largest period, 3600 s, is 3,600,000 ms and fits an int.
    int jumpSeconds = 0;
    if (!ReadInteger(parser.value(jumpEvery), 0, 3600, 1, &jumpSeconds) || jumpSeconds == 1)
        return Refuse(QStringLiteral("--jump-every takes 0 or 2 to 3600"));
    // At least two seconds apart, the detector's background is back to the empty board before the next jump.
    setup.JumpPeriodMs = jumpSeconds * 1000;
    // An absent option matches neither name and is not set, so the family's own pixel format
    // remains.
    const QString format = parser.value(pixelFormat);
    if (format == QLatin1String("rgb"))
        setup.PixelFormat = Protocol::PixelFormats::RGB8Packed;
    else if (format == QLatin1String("bayer"))
        setup.PixelFormat = Protocol::PixelFormats::BayerRG8;
    else if (parser.isSet(pixelFormat))
        return Refuse(QStringLiteral("--pixel-format takes rgb or bayer, not \"%1\"").arg(format));

    // SIGTERM and SIGINT only wake the main thread through a pipe: whichever thread
    // the signal lands on, the camera stops in order. The camera's threads start
    // with both blocked.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0)
        return 1;
    // The handlers go in after the pipe exists, so OnStopSignal finds a valid descriptor.
    // SA_RESTART lets calls interrupted by the signal carry on where the system supports it.
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);

    try
    {
        // A new thread inherits the signal mask of the thread that creates it, so the block has to
        // be in place before the segment and its camera start theirs. A stop signal that arrives
        // meanwhile stays pending.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        // The host side is loopback itself; discovery goes to its broadcast address.
        SimulatedSegment segment(LoopbackHost, LoopbackMask);
        // The segment owns the camera; the pointer is valid as long as the segment lives.
        SimulatedCamera* camera = segment.AddCamera(setup, cameraAddress);
        // Printed once the camera exists, so a parent process can take this line as the sign that
        // it is ready. Qt::endl flushes, without which the line could sit in the buffer when
        // stdout is a pipe.
        QTextStream(stdout) << "GigeCameraSim: camera " << setup.Serial << " (" << familyName << ", "
                            << setup.Width << 'x' << setup.Height << ' '
                            << (setup.PixelFormat == Protocol::PixelFormats::BayerRG8 ? "BayerRG8"
                                                                                     : "RGB8Packed")
                            << ", " << setup.FrameRate << " fps, MAC " << camera->GetMacAddress() << ", "
                            << (jumpSeconds > 0 ? QStringLiteral("a jump every %1 s").arg(jumpSeconds)
                                                : QStringLiteral("one landing"))
                            << ") at "
                            << Ipv4Text(camera->GetAddress()) << ", discovery on "
                            << Ipv4Text(segment.GetInterface().Broadcast) << ":" << Protocol::GvcpPort
                            << Qt::endl;
        // A signal held back during the start is delivered here; its byte is then in the pipe and
        // the read below returns at once.
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
        char byte = 0;
        // Sleeps until the handler writes its byte. Leaving the try block then destroys the
        // segment, which stops and removes the camera before main returns.
        while (::read(stopPipe[0], &byte, 1) < 0 && errno == EINTR)
        {
        }
    }
    catch (const GigeError& error)
    {
        // By now the segment, if it was built, has been destroyed by unwinding, so no camera is
        // left running.
        QTextStream(stderr) << "GigeCameraSim: " << error.GetMessage() << '\n';
        return 1;
    }
    return 0;
}
