/*
 * Keeps copies of modified editor pages on disk so they can be offered back after a crash. A timer
 * and each settings change call SaveNow, which writes each changed page to its own page file in a
 * folder of this run. SaveNow also drops copies of pages that were saved or closed, and rewrites
 * the JSON index when anything changed. EnsureRun creates the run folder and its lock only on the
 * first copy, and the destructor removes them unless Abandon was called. At start-up LeftBehind
 * scans run folders whose lock can be taken, and DiscardLeftBehind acts only on the folders that
 * scan recorded.
 */
#include "shell/recovery.h"

#include "common/services.h"
#include "shell/editor.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTimer>

namespace vantrix::shell {

namespace {
const QString IndexName = QStringLiteral("pages.json");
const QString LockName = QStringLiteral("lock");

// These keys are what pages.json stores, for example "utf-16be" for seUtf16BE, and EncodingOf maps
// them back.
QString EncodingKey(TSourceEncoding encoding) {
    switch (encoding) {
    case TSourceEncoding::seUtf8: return QStringLiteral("utf-8");
    case TSourceEncoding::seLatin1: return QStringLiteral("latin-1");
    case TSourceEncoding::seUtf16LE: return QStringLiteral("utf-16le");
    case TSourceEncoding::seUtf16BE: return QStringLiteral("utf-16be");
    }
    return QStringLiteral("utf-8");
}

// Tries each encoding's key in turn, and an unknown or missing key falls back to UTF-8.
TSourceEncoding EncodingOf(const QString& key) {
    for (TSourceEncoding e : {TSourceEncoding::seUtf8, TSourceEncoding::seLatin1,
                              TSourceEncoding::seUtf16LE, TSourceEncoding::seUtf16BE})
        if (EncodingKey(e) == key) return e;
    return TSourceEncoding::seUtf8;
}

// The copies may hold anything the user typed: only the user may read them.
void MakePrivate(const QString& folder) {
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

QString TRecovery::DefaultRoot() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute path counts, as the base directory rules say.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Vantrix/recovery");
}

// Parented to the window, so it is destroyed with it. Copying starts at once on the 30 s timer and
// also runs right after the window applies its editor settings.
TRecovery::TRecovery(TfrmVantrix& window, const QString& root)
    : QObject(&window), Window_(window), Root_(root) {
    setObjectName(QStringLiteral("Recovery"));
    Timer_ = new QTimer(this);
    Timer_->setInterval(IntervalMs);
    connect(Timer_, &QTimer::timeout, this, [this] { SaveNow(); });
    Timer_->start();
    connect(&window, &TfrmVantrix::EditorSettingsApplied, this, [this] { SaveNow(); });
}

TRecovery::~TRecovery() {
    // A normal end: nothing is left to recover.
    if (!Abandoned_) Clear();
}

void TRecovery::Clear() {
    // A default QDir has the path ".". This guard keeps Clear() from deleting files in the current
    // directory when no run folder was made.
    if (Run_.path().isEmpty() || Run_.path() == QStringLiteral(".")) return;
    for (const QString& name : CopyNames_)
        QFile::remove(Run_.filePath(name));
    QFile::remove(Run_.filePath(IndexName));
    Lock_.reset(); // removes the lock file
    // rmdir removes only an empty folder, so every file the run wrote has to be deleted first.
    Run_.rmdir(Run_.path());
    Run_ = QDir();
}

// Stops the timer and releases the lock without deleting anything, so the folder looks like a
// crashed run to LeftBehind. Later SaveNow calls and the destructor then leave it untouched.
void TRecovery::Abandon() {
    Abandoned_ = true;
    Timer_->stop();
    if (Lock_) Lock_->unlock();
}

// Returns true at once when Lock_ is already set. Otherwise it names the folder run-<pid>, or
// run-<pid>-2, run-<pid>-3 and so on if that name is taken, and makes both the root and the folder
// owner-only.
bool TRecovery::EnsureRun() {
    if (Lock_) return true;
    QDir root(Root_);
    if (!root.mkpath(QStringLiteral("."))) return false;
    MakePrivate(Root_);
    const QString base = QStringLiteral("run-%1").arg(QCoreApplication::applicationPid());
    QString name = base;
    for (int n = 2; root.exists(name); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    if (!root.mkdir(name)) return false;
    MakePrivate(root.filePath(name));
    Run_ = QDir(root.filePath(name));
    Lock_ = std::make_unique<QLockFile>(Run_.filePath(LockName));
    Lock_->setStaleLockTime(0);
    // The folder stays on disk but Run_ is reset, so a later call sees that name taken and picks
    // the next one.
    if (!Lock_->tryLock(0)) {
        Lock_.reset();
        Run_ = QDir();
        return false;
    }
    return true;
}

// Registers each editor once. It starts dirty so the first save step copies it, and every
// textChanged marks it dirty again.
void TRecovery::Track(TEditor* editor) {
    if (Dirty_.contains(editor)) return;
    Dirty_.insert(editor, true);
    connect(editor, &QsciScintilla::textChanged, this, [this, editor] { Dirty_[editor] = true; });
    connect(editor, &QObject::destroyed, this, [this, editor] {
        Dirty_.remove(editor);
        // The page is closed: its copy goes, and the index follows at the next step.
        const QString copy = CopyNames_.take(editor);
        if (copy.isEmpty() || Abandoned_) return;
        QFile::remove(Run_.filePath(copy));
        IndexStale_ = true;
        // Deferred to the event loop, so the index is rewritten after the destruction has finished
        // rather than from inside it.
        QTimer::singleShot(0, this, [this] { SaveNow(); });
    });
}

bool TRecovery::SaveNow() {
    if (Abandoned_) return false;
    bool ok = true;
    bool changed = IndexStale_;
    IndexStale_ = false;
    QList<TEditor*> pages;
    for (int i = 0; i < Window_.PageCount(); ++i)
        if (TEditor* editor = Window_.EditorAt(i)) pages.append(editor);

    // Copies of pages that are closed, or saved since.
    for (auto it = CopyNames_.begin(); it != CopyNames_.end();) {
        TEditor* editor = it.key();
        // A copy is kept only while its page is still open and modified, so a page saved since the
        // last step loses its copy.
        if (pages.contains(editor) && editor->isModified()) {
            ++it;
            continue;
        }
        QFile::remove(Run_.filePath(it.value()));
        it = CopyNames_.erase(it);
        changed = true;
    }

    for (TEditor* editor : pages) {
        Track(editor);
        if (!editor->isModified()) continue;
        if (CopyNames_.contains(editor) && !Dirty_.value(editor)) continue;
        // The run folder is made only once some page needs a copy. If making it fails, the step
        // ends before this copy or the index is written.
        if (!EnsureRun()) return false;
        if (!CopyNames_.contains(editor))
            CopyNames_.insert(editor, QStringLiteral("page%1.txt").arg(NextCopy_++));
        QString error;
        if (WriteFileAtomically(Run_.filePath(CopyNames_.value(editor)), editor->Utf8Text(),
                                error)) {
            Dirty_[editor] = false;
            changed = true;
        } else {
            ok = false;
        }
    }
    // The index is rewritten only when a copy was written or removed, and only while this run
    // holds its lock.
    if (!changed || !Lock_) return ok;

    QJsonArray index;
    for (TEditor* editor : pages) {
        if (!CopyNames_.contains(editor)) continue;
        QJsonObject entry;
        entry[QStringLiteral("copy")] = CopyNames_.value(editor);
        entry[QStringLiteral("name")] = editor->FileName;
        entry[QStringLiteral("neverSaved")] = editor->NeverSaved;
        entry[QStringLiteral("encoding")] = EncodingKey(editor->Encoding);
        entry[QStringLiteral("bom")] = editor->HasBom;
        index.append(entry);
    }
    QString error;
    if (index.isEmpty()) {
        QFile::remove(Run_.filePath(IndexName));
    } else if (!WriteFileAtomically(Run_.filePath(IndexName), QJsonDocument(index).toJson(),
                                    error)) {
        ok = false;
    }
    return ok;
}

QList<TRecovery::TPage> TRecovery::LeftBehind() {
    LeftBehindFolders_.clear();
    QList<TPage> pages;
    const QDir root(Root_);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root.filePath(name);
        if (Lock_ && QFileInfo(folder) == QFileInfo(Run_.path())) continue;
        // A run that still lives holds its lock; a crashed one left it stale or removed.
        QLockFile lock(QDir(folder).filePath(LockName));
        lock.setStaleLockTime(0);
        // tryLock only probes here. A live run's lock makes it fail and that folder is skipped,
        // while a lock that is taken is released straight away.
        if (!lock.tryLock(0)) continue;
        lock.unlock();
        // Recorded even when there is no index, so DiscardLeftBehind can remove the folders of
        // runs that copied nothing.
        LeftBehindFolders_.append(folder);
        QFile indexFile(QDir(folder).filePath(IndexName));
        if (!indexFile.open(QIODevice::ReadOnly)) continue;
        const QJsonArray index = QJsonDocument::fromJson(indexFile.readAll()).array();
        for (const QJsonValue& value : index) {
            const QJsonObject entry = value.toObject();
            // fileName() drops any directory part, so an entry only reads a file inside its own
            // run folder. Entries whose copy is empty or unreadable are skipped.
            const QString copy = QFileInfo(entry[QStringLiteral("copy")].toString()).fileName();
            QFile copyFile(QDir(folder).filePath(copy));
            if (copy.isEmpty() || !copyFile.open(QIODevice::ReadOnly)) continue;
            TPage page;
            page.Name = entry[QStringLiteral("name")].toString();
            page.NeverSaved = entry[QStringLiteral("neverSaved")].toBool();
            page.Encoding = EncodingOf(entry[QStringLiteral("encoding")].toString());
            page.HasBom = entry[QStringLiteral("bom")].toBool();
            page.Utf8 = copyFile.readAll();
            pages.append(page);
        }
    }
    return pages;
}

void TRecovery::DiscardLeftBehind() {
    for (const QString& folder : LeftBehindFolders_) {
        QDir dir(folder);
        // Only what a run writes there; anything else keeps the folder.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            if (name == IndexName || name == LockName || name.endsWith(QStringLiteral(".rmlock")) ||
                (name.startsWith(QStringLiteral("page")) && name.endsWith(QStringLiteral(".txt"))))
                dir.remove(name);
        dir.rmdir(folder);
    }
    LeftBehindFolders_.clear();
}

int TRecovery::RestoreLeftBehind() {
    // Scans again, so LeftBehindFolders_ lists exactly the folders whose pages are opened here.
    const QList<TPage> pages = LeftBehind();
    int opened = 0;
    for (const TPage& page : pages) {
        TEditor* editor = Window_.OpenEditorPage(QString(), false);
        if (!editor) continue;
        editor->SetLoadedUtf8(page.Utf8);
        editor->Encoding = page.Encoding;
        editor->HasBom = page.HasBom;
        editor->NeverSaved = page.NeverSaved;
        if (!page.Name.isEmpty()) editor->FileName = page.Name;
        const int index = Window_.PageControl()->indexOf(editor);
        Window_.PageControl()->setTabText(index,
                                          AmpersandsShown(QFileInfo(editor->FileName).fileName()));
        // ClearUndo stops undo from going back to an empty page. setModified(true) marks the page
        // unsaved, so SaveNow copies it into this run.
        editor->ClearUndo();
        editor->setModified(true);
        ++opened;
    }
    Window_.PageControlChange();
    // The pages are copies of this run before the old ones go.
    if (SaveNow()) DiscardLeftBehind();
    return opened;
}

void TRecovery::OfferLeftBehind() {
    // Besides counting, this call records the folders that DiscardLeftBehind will remove.
    const qsizetype count = LeftBehind().size();
    if (count == 0) {
        // Runs that ended with nothing modified leave only their empty folder.
        DiscardLeftBehind();
        return;
    }
    const QString text = count == 1 ? QStringLiteral("Recover 1 unsaved page?")
                                    : QStringLiteral("Recover %1 unsaved pages?").arg(count);
    if (ui::Prompts().Question(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        RestoreLeftBehind();
    else
        DiscardLeftBehind();
}

TRecovery* AttachRecovery(TfrmVantrix& window) {
    auto* recovery = new TRecovery(window, TRecovery::DefaultRoot());
    // A zero-delay single shot runs the offer from the event loop, after the code that attached
    // the recovery has returned.
    QTimer::singleShot(0, recovery, [recovery] { recovery->OfferLeftBehind(); });
    return recovery;
}

} // namespace vantrix::shell
