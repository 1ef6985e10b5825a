#pragma once
// The settings store of Vantrix: where the file lives, every section loaded and saved
// through its key table, and the user told when a write fails. A save merges: it reads the
// file again and writes only what this copy changed since it read it (or what nobody else
// changed), so two copies on one file keep each other's changes.

#include "core/settings/ini_file.h"
#include "core/settings/key_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string_view>

namespace vantrix::ui {

inline constexpr char SettingsFileName[] = "Vantrix.ini";

// Takes "--settings PATH" (or "--settings=PATH") out of the arguments after the program's
// name; returns PATH, or an empty text when the option is not there.
QString TakeSettingsOption(QStringList& arguments);

// The file to use: the command line's path when given; for an installed program (its
// "../share/vantrix" exists) always "Vantrix/Vantrix.ini" in the user's configuration
// folder (XDG_CONFIG_HOME), whoever runs it; else "Vantrix.ini" beside the program when
// that file, or the folder for a new one, may be written; else the configuration folder's.
QString ChooseSettingsFile(const QString& commandLinePath, const QString& programFolder);

// The sections of one save: each is written through its table, merged with the file.
class TSectionWriter {
public:
    TSectionWriter(settings::TIniDocument& doc, settings::TKeyMemory& memory)
        : Doc_(doc), Memory_(memory) {}
    template <class S> void Save(const S& value) { settings::Save(Doc_, value, &Memory_); }
    template <class S>
    void SaveKeys(const S& value, std::initializer_list<std::string_view> names) {
        settings::SaveKeys(Doc_, value, names, &Memory_);
    }
    // Removes S's section with every key (Defaults).
    template <class S> void Erase() { settings::EraseSection<S>(Doc_); }
    settings::TIniDocument& Document() { return Doc_; }

private:
    settings::TIniDocument& Doc_;
    settings::TKeyMemory& Memory_;
};

class TSettingsFile {
public:
    explicit TSettingsFile(QString path = QString()) : Path_(std::move(path)) {}
    const QString& Path() const { return Path_; }
    void SetPath(const QString& path);

    // The file as it is on disk now; a missing or unreadable file reads as empty.
    settings::TIniDocument Read() const;
    // S's section from the file (or from a document read once for several sections); what
    // was read is remembered for the next save.
    template <class S> void Load(S& value) const { Load(Read(), value); }
    template <class S> void Load(const settings::TIniDocument& doc, S& value) const {
        settings::Load(doc, value, &Memory_);
    }
    // Reads the file, saves the sections through the writer and writes it. A failure is
    // shown as "Unable to write to" and the path, with the reason (error box, ERROR sound);
    // the file stays as it was. A read-only file is not written: that is said once in the
    // status bar (see SetNotice) and counts as done.
    bool Save(const std::function<void(TSectionWriter&)>& change) const;
    // The same for a change of the document by hand (no merge).
    bool Write(const std::function<void(settings::TIniDocument&)>& change) const;
    // The file is marked read-only: saves leave it alone.
    bool ReadOnly() const;
    // Where the one notice about a read-only file goes (the main window's status bar).
    void SetNotice(std::function<void(const QString&)> notice) { Notice_ = std::move(notice); }

private:
    bool Update(const std::function<void(settings::TIniDocument&)>& change) const;

    QString Path_;
    std::function<void(const QString&)> Notice_;
    mutable settings::TKeyMemory Memory_;
    mutable bool NoticeGiven_ = false;
};

} // namespace vantrix::ui
