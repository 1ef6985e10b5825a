#include "common/settings_file.h"

#include "common/services.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrix::ui {

QString TakeSettingsOption(QStringList& arguments) {
    const QString option = QStringLiteral("--settings");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == option && i + 1 < arguments.size()) {
            const QString path = arguments.at(i + 1);
            arguments.remove(i, 2);
            return path;
        }
        if (argument.startsWith(option + QLatin1Char('='))) {
            const QString path = argument.mid(option.size() + 1);
            arguments.remove(i);
            return path;
        }
    }
    return {};
}

QString ChooseSettingsFile(const QString& commandLinePath, const QString& programFolder) {
    if (!commandLinePath.isEmpty()) return QFileInfo(commandLinePath).absoluteFilePath();
    const QString beside = QDir(programFolder).filePath(QString::fromLatin1(SettingsFileName));
    const QFileInfo file(beside);
    if (file.exists() ? file.isFile() && file.isWritable() : QFileInfo(programFolder).isWritable())
        return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Vantrix/") +
                                 QString::fromLatin1(SettingsFileName));
}

settings::TIniDocument TSettingsFile::Read() const {
    return settings::TIniFile(Path_.toStdString()).Read();
}

bool TSettingsFile::Write(const std::function<void(settings::TIniDocument&)>& change) const {
    std::string error;
    // The configuration folder may not exist before the first save.
    QDir().mkpath(QFileInfo(Path_).absolutePath());
    if (settings::TIniFile(Path_.toStdString()).Update(change, error)) return true;
    ShowMessageBox(QStringLiteral("Unable to write to %1\n%2")
                       .arg(QDir::toNativeSeparators(Path_), QString::fromStdString(error)),
                   TMessageKind::mkError, true);
    return false;
}

} // namespace vantrix::ui
