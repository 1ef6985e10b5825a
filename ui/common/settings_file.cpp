/*
 * Picks the settings file's path from the command line or from where the program lives, and reads
 * and writes that file through TIniFile. Every write goes through Update. Update treats a
 * read-only file as a quiet success with at most one notice per path, creates the folder first,
 * and reports a failed write in an error box.
 */
#include "common/settings_file.h"

#include "common/services.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrix::ui {

// Removes the first "--settings PATH" or "--settings=PATH" after argument 0 and returns the path.
// For example, {"prog","--settings","a.ini","x"} becomes {"prog","x"} and the call returns
// "a.ini". A final "--settings" with no value is left in place, and an empty string means no
// option was found.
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
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString personal =
        QDir(config).filePath(QStringLiteral("Vantrix/") + QString::fromLatin1(SettingsFileName));
    // An installed program's folder is the system's: each user keeps their own file.
    if (QFileInfo(QDir(programFolder).filePath(QStringLiteral("../share/vantrix"))).isDir())
        return personal;
    const QString beside = QDir(programFolder).filePath(QString::fromLatin1(SettingsFileName));
    const QFileInfo file(beside);
    // The file beside the program is used when it exists and is a writable regular file, or when
    // it does not exist yet and the program folder is writable.
    if (file.exists() ? file.isFile() && file.isWritable() : QFileInfo(programFolder).isWritable())
        return beside;
    return personal;
}

void TSettingsFile::SetPath(const QString& path) {
    if (path == Path_) return;
    Path_ = path;
    // The memory and the notice flag belong to the old path, so a new read-only file gets its own
    // notice.
    Memory_.Clear();
    NoticeGiven_ = false;
}

settings::TIniDocument TSettingsFile::Read() const {
    return settings::TIniFile(Path_.toStdString()).Read();
}

bool TSettingsFile::ReadOnly() const {
    return settings::TIniFile(Path_.toStdString()).IsReadOnly();
}

bool TSettingsFile::Save(const std::function<void(TSectionWriter&)>& change) const {
    return Update([&](settings::TIniDocument& doc) {
        TSectionWriter writer(doc, Memory_);
        change(writer);
    });
}

bool TSettingsFile::Write(const std::function<void(settings::TIniDocument&)>& change) const {
    return Update(change);
}

bool TSettingsFile::Update(const std::function<void(settings::TIniDocument&)>& change) const {
    const settings::TIniFile file(Path_.toStdString());
    if (file.IsReadOnly()) {
        // The user's (or the lab's) choice: settings are used, never written.
        if (!NoticeGiven_ && Notice_)
            Notice_(QStringLiteral("  Settings are not saved: %1 is read-only")
                        .arg(QDir::toNativeSeparators(Path_)));
        NoticeGiven_ = true;
        // Callers must ask ReadOnly to tell this case apart from a real write.
        return true;
    }
    std::string error;
    // The configuration folder may not exist before the first save.
    QDir().mkpath(QFileInfo(Path_).absolutePath());
    // On failure, error carries the reason, which is shown with the ERROR sound before false is
    // returned.
    if (file.Update(change, error)) return true;
    ShowMessageBox(QStringLiteral("Unable to write to %1\n%2")
                       .arg(QDir::toNativeSeparators(Path_), QString::fromStdString(error)),
                   TMessageKind::mkError, true);
    return false;
}

} // namespace vantrix::ui
