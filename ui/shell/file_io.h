#pragma once
// Reading and writing source files. The bytes go through the shared source codec: UTF-8
// (with or without its byte-order mark), UTF-16 with its mark, or Latin-1 for anything
// else, and a file is written back in the encoding it came in. NUL bytes are kept as
// data. Writing is atomic: the old file stays untouched unless the whole new content
// reached the disk.

#include "core/text/file_stamp.h"
#include "core/text/source_codec.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace vantrix::shell {

using vantrix::text::TSourceEncoding;

struct TTextFile {
    QByteArray Utf8; // the whole text, NUL bytes included
    TSourceEncoding Encoding = TSourceEncoding::seUtf8;
    bool HasBom = false;
    bool HasNul = false;             // binary-looking: shown read-only
    vantrix::text::TFileStamp Stamp; // the file as it was read
    bool TooLarge = false;           // refused: larger than the source limit
};

// Only regular files of at most MaxSourceBytes are read: a FIFO, a device or a folder is
// refused before it is opened, so nothing waits on a writer that never comes.
bool ReadTextFile(const QString& path, TTextFile& file, QString* error = nullptr);

// The UTF-8 text in the file's encoding. False when a character has no code there
// (Latin-1 beyond U+00FF); `out` is then unspecified.
bool EncodeText(const QByteArray& utf8, TSourceEncoding encoding, bool bom, QByteArray& out);

// How the encoding is named to the user.
QString EncodingName(TSourceEncoding encoding);

// Writes beside the target and renames over it (with `keepLinks`, a file of several hard
// links is rewritten in place instead). On failure returns false with the system's reason in
// `error`, and the target is as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error,
                         bool keepLinks = false);

// Test seam: how one chunk reaches the device (the default is QIODevice::write).
using TChunkWriter = std::function<qint64(QIODevice&, const char*, qint64)>;
TChunkWriter SetChunkWriter(TChunkWriter writer);

} // namespace vantrix::shell
