/*
 * Decides how a tool is brought up. A visible own window is brought forward; otherwise a matching
 * desktop window is restored or activated. Failing that, the tool's program is started, and as a
 * last resort an own window is built. Program names are expanded for ~ and environment variables,
 * then looked for beside Vantrix before PATH. Numerra follows a separate path that first asks a
 * running copy through numerra's single-instance code.
 */
#include "tools/tool_launcher.h"

#include "calculator/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vantrix::tools {

namespace {
// A running Numerra answers at once; a copy that hangs must not freeze Vantrix for long.
constexpr int NumerraAnswerMs = 1000;

bool IsExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}
} // namespace

// Only a leading "~", alone or followed by "/", becomes the home folder; "~user" is left as is.
// $NAME and ${NAME} are replaced, and unset ones by nothing: "$HOME/bin" becomes the home folder
// plus "/bin".
QString ExpandEnvironment(const QString& text) {
    QString result = text;
    if (result == QLatin1String("~") || result.startsWith(QLatin1String("~/")))
        result.replace(0, 1, QDir::homePath());
    static const QRegularExpression variable(
        QStringLiteral(R"(\$(?:\{([A-Za-z_][A-Za-z0-9_]*)\}|([A-Za-z_][A-Za-z0-9_]*)))"));
    QString expanded;
    qsizetype last = 0;
    for (auto it = variable.globalMatch(result); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text between matches is copied unchanged, and the tail after the last match is added on
        // return.
        expanded += result.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        expanded += qEnvironmentVariable(name.toLocal8Bit().constData());
        last = match.capturedEnd();
    }
    return expanded + result.mid(last);
}

QString FindToolProgram(const QString& program, const QString& programFolder) {
    const QString name = ExpandEnvironment(program.trimmed());
    if (name.isEmpty()) return {};
    // A name with a slash is taken relative to programFolder, or as given if it is absolute, and
    // must itself be an executable file.
    if (name.contains(QLatin1Char('/'))) {
        const QString path = QDir(programFolder).absoluteFilePath(name);
        return IsExecutableFile(path) ? QDir::cleanPath(path) : QString();
    }
    if (!programFolder.isEmpty()) {
        // A bare name is looked for in Vantrix's own folder before PATH.
        const QString beside = QStandardPaths::findExecutable(name, {programFolder});
        if (!beside.isEmpty()) return beside;
    }
    return QStandardPaths::findExecutable(name);
}

QString FindNumerraProgram(const QString& programFolder) {
    const QString name = QStringLiteral("numerra");
    const QString beside = QDir(programFolder).filePath(name);
    if (IsExecutableFile(beside)) return beside;
    // The build tree keeps each program in a folder of its own.
    const QString built = QDir::cleanPath(programFolder + QStringLiteral("/../numerra/") + name);
    if (IsExecutableFile(built)) return built;
    return QStandardPaths::findExecutable(name);
}

TToolLauncher::TToolLauncher(std::unique_ptr<TDesktopWindows> desktop)
    : ProgramFolder(QCoreApplication::applicationDirPath()), Desktop_(std::move(desktop)) {
    // The wait for a running copy is capped at NumerraAnswerMs. StartOrActivateNumerra treats true
    // as a running copy having been activated.
    RaiseRunningNumerra = [] {
        return numerra::HandOverToRunningCopy(numerra::NumerraSocketName(), NumerraAnswerMs);
    };
}

TToolStart BringOwnWindowForward(QWidget* window) {
    // A minimised window is only restored; it is raised and activated only in the other case.
    if (window->isMinimized()) {
        window->showNormal();
        return TToolStart::tsRestored;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return TToolStart::tsActivated;
}

TToolStart TToolLauncher::StartOrActivateTool(const QString& title, const QString& program,
                                              const QString& workingFolder, TOwnToolWindow* own) {
    if (own && own->Window && own->Window->isVisible()) {
        // The beep tells the user that the tool was already open rather than started.
        QApplication::beep();
        return BringOwnWindowForward(own->Window);
    }
    // With no title, no program and no own window, there is nothing to look for or start.
    if (title.isEmpty() && program.trimmed().isEmpty() && !own) return TToolStart::tsNothing;
    if (const TDesktopWindows::TWindowId window = Desktop_->Find(title)) {
        QApplication::beep();
        if (Desktop_->IsMinimised(window)) {
            Desktop_->Restore(window);
            return TToolStart::tsRestored;
        }
        Desktop_->Activate(window);
        return TToolStart::tsActivated;
    }
    const QString path = FindToolProgram(program, ProgramFolder);
    // The program is started without arguments in workingFolder. A failed start falls through to
    // the own window.
    if (!path.isEmpty() && QProcess::startDetached(path, {}, workingFolder))
        return TToolStart::tsStarted;
    if (!own || !own->Create) return TToolStart::tsNotStarted;
    // The window is made once and kept in own->Window, so later calls reuse it.
    if (!own->Window) own->Window = own->Create();
    // A given title replaces the title the window set for itself.
    if (!title.isEmpty()) own->Window->setWindowTitle(title);
    own->Window->showNormal();
    own->Window->raise();
    own->Window->activateWindow();
    return TToolStart::tsOwnWindow;
}

TToolStart TToolLauncher::StartOrActivateNumerra() {
    // Numerra has no own window to fall back on. If neither a running copy nor the program is
    // found, the result is tsNotStarted.
    if (RaiseRunningNumerra && RaiseRunningNumerra()) {
        QApplication::beep();
        return TToolStart::tsActivated;
    }
    const QString path = FindNumerraProgram(ProgramFolder);
    if (!path.isEmpty() && QProcess::startDetached(path, {}, QString()))
        return TToolStart::tsStarted;
    return TToolStart::tsNotStarted;
}

} // namespace vantrix::tools
