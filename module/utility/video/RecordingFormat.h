#pragma once

#include "gstreamer_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Hv::Module::Utility::Video
{

// The texts and numbers of the recording file that its writer and its reader
// must agree on: the per-frame duration, the timing, time and content samples,
// and where a new recording file goes. Stateless; safe from any thread.
class GSTREAMER_EXPORT RecordingFormat
{
public:
    RecordingFormat() = delete;

    // Nanoseconds per frame at the given integer rate, as every track's
    // timestamps advance; 0 for a rate of 0 or less.
    static quint64 FrameDuration(int rate);

    // The capture time in microseconds as exactly 20 upper-case hexadecimal digits.
    static QByteArray TimingText(quint64 micros);
    // Reads a timing sample: 20 digits are microseconds; exactly 16 digits are the
    // milliseconds of older files (legacy set, value returned in microseconds).
    // False for anything else, or when the legacy value does not fit.
    static bool ReadTimingText(const QByteArray& text, quint64& micros, bool& legacy);

    // The capture time, truncated to milliseconds, as local "dd/MM/yyyy HH:mm:ss.zzz":
    // always 23 bytes; times past the year 9999 read as its last millisecond.
    static QByteArray TimeText(quint64 micros);

    // "index;firstFrame;start;" in decimal.
    static QByteArray ContentText(quint64 segmentIndex, quint64 firstFrame, quint64 segmentStart);
    // Exactly three unsigned decimal numbers, each followed by ";"; false otherwise.
    static bool ReadContentText(const QByteArray& text, quint64& segmentIndex, quint64& firstFrame,
                                quint64& segmentStart);

    // Picks and reserves (creates empty) the path of a new recording file:
    // base dir (made when missing; the working directory when it cannot be) +
    // "yyyy.MM.dd/" + "yyyy.MM.dd HH.mm.ss" + "." + extension ("mkv" when empty).
    // A name already taken gets "_2", "_3", ... before the extension. Empty when
    // no file can be created; then failure (when given) tells the folder or file
    // that could not be made and the system's reason.
    struct PathFailure
    {
        QString Path;
        QString Reason;
    };
    static QString MakeRecordingPath(const QString& baseDir, const QString& extension,
                                     PathFailure* failure = nullptr);
    // The same with the two clock readings given (day folder, start text).
    static QString MakeRecordingPath(const QString& baseDir, const QString& extension,
                                     const QDateTime& dayMoment, const QDateTime& startMoment,
                                     PathFailure* failure = nullptr);

    // Whether the file's Matroska segment states its size. The muxer writes it when it
    // finishes the file: a file that a crash, a power cut or a full disk stopped, or one
    // still being written, has none. A file that is no Matroska file counts as finished
    // (the reader judges it).
    static bool IsFinished(const QString& path);

    // The Matroska element IDs that a look at a file's head needs, length markers kept.
    static constexpr quint32 EbmlId = 0x1A45DFA3;
    static constexpr quint32 SegmentId = 0x18538067;
    static constexpr quint32 ClusterId = 0x1F43B675;
    // Reading an element's ID and size: Whole, and pos moved past them; Cut, the data end
    // inside them; Invalid, no element can start there.
    enum class ElementHead
    {
        Whole,
        Cut,
        Invalid
    };
    // size is -1 when the element's size is not written yet (the muxer writes it when the
    // element is done).
    static ElementHead ReadElementHead(const QByteArray& data, int& pos, quint32& id, qint64& size);

    // The demuxer hands the text tracks out as Pango markup (escaped the way
    // g_markup_escape_text does), while the file holds the plain bytes: this gives
    // them back.
    static QByteArray TextFromMarkup(const QByteArray& markup);
};

} // namespace Hv::Module::Utility::Video
