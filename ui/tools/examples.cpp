/*
 * Finds the example programs and copies one into a writable folder, handing back any copy that is
 * already there.
 */
#include "tools/examples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrix::tools {

// With programFolder "/usr/bin", the second entry cleans to "/usr/share/vantrix/examples".
QStringList ExampleFolderCandidates(const QString& programFolder) {
    const QDir folder(programFolder);
    return {QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("examples"))),
            QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/vantrix/examples")))};
}

QString FindExampleFolder(const QString& programFolder) {
    for (const QString& path : ExampleFolderCandidates(programFolder))
        if (QFileInfo(path).isDir()) return path;
    return {};
}

QString DefaultExampleCopyFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Some desktops report no documents folder, so the home folder is used instead.
    if (documents.isEmpty()) documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Vantrix examples"));
}

TExampleCopy CopyExample(const QString& example, const QString& copyFolder) {
    const QString target = QDir(copyFolder).filePath(QFileInfo(example).fileName());
    const QFileInfo existing(target);
    // An existing copy is never rewritten, even if the installed example has changed.
    if (existing.isFile()) return {target, {}};
    if (existing.exists()) return {{}, QStringLiteral("Something other than a file has its name.")};
    if (!QDir().mkpath(copyFolder))
        return {{}, QStringLiteral("The folder \"%1\" cannot be made.").arg(copyFolder)};
    QFile source(example);
    if (!source.open(QIODevice::ReadOnly)) return {{}, source.errorString()};
    const QByteArray text = source.readAll();
    if (source.error() != QFileDevice::NoError) return {{}, source.errorString()};
    // A fresh file takes the user's usual permissions, not the installed file's read-only ones.
    QFile copy(target);
    // NewOnly fails if a file appeared after the check above, so nothing is overwritten.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {{}, copy.errorString()};
    if (copy.write(text) != text.size() || !copy.flush()) {
        const QString reason = copy.errorString();
        copy.close();
        // The partial file is removed, because any file left at target would be handed back
        // unchanged by every later call.
        copy.remove();
        return {{}, reason};
    }
    return {target, {}};
}

} // namespace vantrix::tools
