#include "shell/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrix::shell {

namespace {
TChunkWriter& ChunkWriter() {
    static TChunkWriter writer;
    return writer;
}
} // namespace

TChunkWriter SetChunkWriter(TChunkWriter writer) {
    TChunkWriter previous = ChunkWriter();
    ChunkWriter() = std::move(writer);
    return previous;
}

bool ReadTextFile(const QString& path, TTextFile& file, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    const QString notRegular = QObject::tr("Not a regular file");
    QFile source;
#ifdef Q_OS_UNIX
    // Opened without waiting and checked on the open handle: a FIFO put in place between
    // a check and the open cannot block the window either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(qt_error_string(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(notRegular);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(source.errorString());
    }
#else
    if (!QFileInfo(path).isFile()) return fail(notRegular);
    source.setFileName(path);
    if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
#endif
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return fail(source.errorString());
    vantrix::text::TDecodedSource decoded =
        vantrix::text::DecodeSource(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.Utf8 = QByteArray(decoded.Utf8.data(), qsizetype(decoded.Utf8.size()));
    file.Encoding = decoded.Encoding;
    file.HasBom = decoded.HasBom;
    file.HasNul = decoded.HasNul;
    return true;
}

bool EncodeText(const QByteArray& utf8, TSourceEncoding encoding, bool bom, QByteArray& out) {
    std::string bytes;
    if (!vantrix::text::EncodeSource(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                     encoding, bom, bytes))
        return false;
    out = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return true;
}

QString EncodingName(TSourceEncoding encoding) {
    switch (encoding) {
    case TSourceEncoding::seUtf8: return QStringLiteral("UTF-8");
    case TSourceEncoding::seLatin1: return QStringLiteral("Latin-1");
    case TSourceEncoding::seUtf16LE: return QStringLiteral("UTF-16 LE");
    case TSourceEncoding::seUtf16BE: return QStringLiteral("UTF-16 BE");
    }
    return QString();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly)) {
        error = target.errorString();
        return false;
    }
    constexpr qint64 Chunk = 64 * 1024;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 size = std::min(Chunk, qint64(bytes.size()) - done);
        const qint64 written = ChunkWriter() ? ChunkWriter()(target, bytes.constData() + done, size)
                                             : target.write(bytes.constData() + done, size);
        if (written != size) {
            error = target.error() != QFileDevice::NoError ? target.errorString()
                                                           : QObject::tr("Not all data written");
            target.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!target.commit()) {
        error = target.errorString();
        return false;
    }
    return true;
}

} // namespace vantrix::shell
