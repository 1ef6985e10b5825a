#pragma once
// The safety net for unsaved work: every 30 s, and whenever the settings change, the text of
// each modified page is copied into a recovery folder of this run. A normal exit removes the
// folder; after a crash it is still there, and the next start offers the pages back. Only
// copies are written, under the user's state folder; the user's own files are never touched.
//
// Layout: <root>/<run>/lock (held while the run lives), <root>/<run>/pages.json (one entry
// per page: copy file, page name, never-saved flag, encoding, byte-order mark) and one
// page<N>.txt per modified page with the page's text.

#include "shell/file_io.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTimer;

namespace vantrix::shell {

class TEditor;
class TfrmVantrix;

class TRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 30000;

    // $XDG_STATE_HOME/Vantrix/recovery, or ~/.local/state/Vantrix/recovery.
    static QString DefaultRoot();

    // `root` holds the runs' folders; created when the first copy is written.
    TRecovery(TfrmVantrix& window, const QString& root);
    ~TRecovery() override;

    // One save step: the modified pages are copied, copies of pages that are saved or closed
    // are removed. False when a copy could not be written.
    bool SaveNow();
    // The folder of this run (empty until the first copy).
    QString RunFolder() const { return Run_.path(); }

    struct TPage {
        QString Name; // the page's file name (or "Untitled n")
        bool NeverSaved = false;
        TSourceEncoding Encoding = TSourceEncoding::seUtf8;
        bool HasBom = false;
        QByteArray Utf8;
    };
    // The pages left behind by runs that ended without removing their folder (their lock is
    // free); runs still alive are left alone.
    QList<TPage> LeftBehind();
    // Removes the folders LeftBehind found.
    void DiscardLeftBehind();
    // Opens the pages left behind as modified pages of the window, then discards their folders.
    int RestoreLeftBehind();
    // At start-up: "Recover N unsaved pages?"; Yes opens them, No discards them.
    void OfferLeftBehind();

    // A crash, for the tests: the lock is let go and nothing is removed.
    void Abandon();

private:
    void Track(TEditor* editor);
    bool EnsureRun();
    void Clear();

    TfrmVantrix& Window_;
    QString Root_;
    QDir Run_;
    std::unique_ptr<QLockFile> Lock_;
    QTimer* Timer_ = nullptr;
    // Pages whose text changed since their last copy; their copy file names.
    QHash<TEditor*, bool> Dirty_;
    QHash<TEditor*, QString> CopyNames_;
    int NextCopy_ = 1;
    bool Abandoned_ = false;
    bool IndexStale_ = false;
    QStringList LeftBehindFolders_;
};

// The recovery of the window: copies into DefaultRoot(), offered back after the window shows.
TRecovery* AttachRecovery(TfrmVantrix& window);

} // namespace vantrix::shell
