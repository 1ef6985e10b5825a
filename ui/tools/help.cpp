/*
 * Lists where the manual's main page may be, picks the first that exists as a file, and builds the
 * message naming every candidate when none does.
 */
#include "tools/help.h"

#include <QDir>
#include <QFileInfo>

namespace vantrix::tools {

QStringList HelpFileCandidates(const QString& programFolder) {
    const QString name = QString::fromLatin1(HelpFileName);
    const QDir folder(programFolder);
    return {
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("Help/") + name)),
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/vantrix/Help/") + name))};
}

QString FindHelpFile(const QString& programFolder) {
    for (const QString& path : HelpFileCandidates(programFolder))
        if (QFileInfo(path).isFile()) return path;
    return {};
}

QString MissingHelpText(const QString& programFolder) {
    return QStringLiteral("Could not find the help file !\n\n") +
           HelpFileCandidates(programFolder).join(QLatin1Char('\n')) + QStringLiteral("\n");
}

} // namespace vantrix::tools
