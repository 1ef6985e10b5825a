/*
 * Builds the path of Vantrix.ini in the folder that holds the running program's executable.
 */
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>

namespace vantrix::shell {

QString TShellSettings::SettingsFilePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vantrix.ini"));
}

} // namespace vantrix::shell
