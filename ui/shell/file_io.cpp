#include "shell/file_io.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (error) *error = source.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        file.Text = QString::fromLatin1(bytes);
        file.Encoding = TTextEncoding::teLatin1;
    } else {
        file.Text = std::move(text);
        file.Encoding = TTextEncoding::teUtf8;
    }
    return true;
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding) {
    return encoding == TTextEncoding::teLatin1 ? text.toLatin1() : text.toUtf8();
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
