#pragma once
// The settings file of Vantrix: where it lives, and reading and writing it with the
// user told when a write fails.

#include "core/settings/ini_file.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrix::ui {

inline constexpr char SettingsFileName[] = "Vantrix.ini";

// Takes "--settings PATH" (or "--settings=PATH") out of the arguments after the program's
// name; returns PATH, or an empty text when the option is not there.
QString TakeSettingsOption(QStringList& arguments);

// The file to use: the command line's path when given; else "Vantrix.ini" beside the
// program when that file, or the folder for a new one, may be written; else
// "Vantrix/Vantrix.ini" in the user's configuration folder (XDG_CONFIG_HOME).
QString ChooseSettingsFile(const QString& commandLinePath, const QString& programFolder);

class TSettingsFile {
public:
    explicit TSettingsFile(QString path = QString()) : Path_(std::move(path)) {}
    const QString& Path() const { return Path_; }
    void SetPath(const QString& path) { Path_ = path; }

    // The file as it is on disk now; a missing or unreadable file reads as empty.
    settings::TIniDocument Read() const;
    // Reads, changes and replaces the file. A failure is shown as "Unable to write to" and
    // the path, with the reason (error box, ERROR sound); the file stays as it was.
    bool Write(const std::function<void(settings::TIniDocument&)>& change) const;

private:
    QString Path_;
};

} // namespace vantrix::ui
