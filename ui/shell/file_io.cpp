/*
 * Reads a source file into UTF-8 with its encoding details, encodes UTF-8 text back into a file's
 * encoding, names encodings and writes files atomically, all through the shared text core. On
 * Unix, reading opens the path without blocking and checks file type and size on that descriptor.
 * It then records the stamp, clears O_NONBLOCK and hands the descriptor to QFile. Elsewhere,
 * QFileInfo checks the path before an ordinary open. Writing uses the core's atomic write, and a
 * process-wide chunk writer, once set, replaces how each chunk reaches the descriptor.
 */
#include "shell/file_io.h"

#include "core/text/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrix::shell {

namespace {
// A function-local static gives one writer for the whole process. It is built on first use and
// empty until SetChunkWriter fills it, and an empty writer leaves the core's own write path in
// use.
TChunkWriter& ChunkWriter() {
    static TChunkWriter writer;
    return writer;
}
} // namespace

// Returns the writer that was in place so a caller can restore it afterwards; passing an empty
// function brings back the default path.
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
    // errno still holds the reason open failed, so the message is the system's own, such as a
    // missing file or denied access.
    if (fd < 0) return fail(qt_error_string(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(notRegular);
    }
    // The size comes from the descriptor already open, so it describes exactly the file that would
    // be read; TooLarge lets the caller tell this refusal from other failures.
    if (uint64_t(status.st_size) > vantrix::text::MaxSourceBytes) {
        ::close(fd);
        file.TooLarge = true;
        return fail(QString::fromStdString(vantrix::text::SourceLimitText()));
    }
    file.Stamp = vantrix::text::StampOfDescriptor(fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here on QFile owns the descriptor (AutoCloseHandle), so it is closed by hand only when
    // this open fails.
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(source.errorString());
    }
#else
    // Without a descriptor to inspect, the regular-file test runs on the path before opening it.
    if (!QFileInfo(path).isFile()) return fail(notRegular);
    source.setFileName(path);
    if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
#endif
    // Files of /proc report no size: the limit holds for what is read as well.
    const QByteArray bytes = source.read(qint64(vantrix::text::MaxSourceBytes) + 1);
    if (source.error() != QFileDevice::NoError) return fail(source.errorString());
    // Asking for one byte more than the limit keeps memory bounded and is the only sign of an
    // oversized file whose size was not reported.
    if (std::size_t(bytes.size()) > vantrix::text::MaxSourceBytes) {
        file.TooLarge = true;
        return fail(QString::fromStdString(vantrix::text::SourceLimitText()));
    }
    vantrix::text::TDecodedSource decoded =
        vantrix::text::DecodeSource(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.Utf8 = QByteArray(decoded.Utf8.data(), qsizetype(decoded.Utf8.size()));
    file.Encoding = decoded.Encoding;
    file.HasBom = decoded.HasBom;
    file.HasNul = decoded.HasNul;
    return true;
}

// out is assigned only after EncodeSource succeeds, so on false this code leaves it as it was.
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
    // Reached only for a value outside the four named encodings; the caller then gets an empty
    // name.
    return QString();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error,
                         bool keepLinks) {
    vantrix::text::TWriteOptions options;
    if (keepLinks) options.Links = vantrix::text::TLinkRule::lrKeepLinks;
    // The QFile wraps the core's descriptor with DontCloseHandle, so the core keeps owning and
    // closing it, and Unbuffered sends each write straight to the descriptor. A chunk counts as
    // written only when the writer reports all size bytes; a short write makes the chunk fail.
    if (ChunkWriter())
        options.Chunk = [](int fd, const char* data, std::size_t size) {
            QFile device;
            if (!device.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                             QFileDevice::DontCloseHandle))
                return false;
            return ChunkWriter()(device, data, qint64(size)) == qint64(size);
        };
    std::string reason;
    if (vantrix::text::WriteFileAtomically(
            QFile::encodeName(path).toStdString(),
            std::string(bytes.constData(), std::size_t(bytes.size())), reason, options))
        return true;
    // The core reports its reason in the local 8-bit encoding.
    error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

} // namespace vantrix::shell
