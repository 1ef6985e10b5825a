#pragma once
// Reading and writing source files: text is read as UTF-8, or as Latin-1 when it is not
// valid UTF-8, and written back in the encoding it came in. Writing is atomic: the old
// file stays untouched unless the whole new content reached the disk.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace vantrix::shell {

enum class TTextEncoding { teUtf8, teLatin1 };

struct TTextFile {
    QString Text;
    TTextEncoding Encoding = TTextEncoding::teUtf8;
};

bool ReadTextFile(const QString& path, TTextFile& file, QString* error = nullptr);

QByteArray EncodeText(const QString& text, TTextEncoding encoding);

// Writes beside the target and renames over it. On failure returns false with the
// system's reason in `error`, and the target is as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

// Test seam: how one chunk reaches the device (the default is QIODevice::write).
using TChunkWriter = std::function<qint64(QIODevice&, const char*, qint64)>;
TChunkWriter SetChunkWriter(TChunkWriter writer);

} // namespace vantrix::shell
