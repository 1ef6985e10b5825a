#include "shell/startup.h"

#include "common/services.h"
#include "shell/about.h"
#include "shell/editor.h"
#include "shell/hints.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/zoom.h"

#include "program_icon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace vantrix::shell {

QString ResolveCommandLineFile(const QString& argument, const QString& programFolder,
                               const QString& currentDirectory) {
    if (argument.isEmpty()) return {};
    // Joined as text: an argument that starts with a separator is still looked for beside
    // the program and in the current directory.
    const auto beside = [&argument](QString folder) {
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        return folder + argument;
    };
    const QString candidates[] = {argument, beside(programFolder), beside(currentDirectory)};
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

namespace {
// Ends the loop once the main window has closed: a close the close query agreed to hides the
// window (one it refused does not), and the hide follows the close event within its handling.
class TEndWithWindow : public QObject {
public:
    explicit TEndWithWindow(QWidget& window) : QObject(&window), Window_(window) {
        window.installEventFilter(this);
    }
    bool Closed() const { return Closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &Window_) return false;
        if (event->type() == QEvent::Close) {
            Closing_ = true;
        } else if (event->type() == QEvent::Show) {
            Closing_ = false;
        } else if (event->type() == QEvent::Hide && Closing_ && !event->spontaneous() && !Closed_) {
            Closed_ = true;
            // Not quit(): that first asks every window to close, and the splash refuses
            // during its seconds, which would keep the program running without a window.
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    QWidget& Window_;
    bool Closing_ = false;
    bool Closed_ = false;
};
} // namespace

std::function<bool()> ServeAndEndWithMainWindow(TfrmVantrix& window,
                                                TSingleInstanceServer& server) {
    server.Accepting = [&window] { return window.isVisible() && window.AcceptsHandOver(); };
    server.Found = [&window] { window.BringToFront(); };
    server.OpenFile = [&window](const QString& file) { window.ReceiveHandOver(file); };
    QPointer<TEndWithWindow> end = new TEndWithWindow(window);
    return [end] { return end && end->Closed(); };
}

int RunVantrix(int argc, char** argv, const std::function<void(TfrmVantrix&)>& windowCreated) {
    ApplyZoomBeforeStart(ZoomBeforeStart(argc, argv));
    QApplication app(argc, argv);
    RestoreScaleFactor();
    // No display name: the platform would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Vantrix"));
    QApplication::setApplicationVersion(ProductVersion());
    QApplication::setWindowIcon(appicons::ProgramIcon(QStringLiteral("vantrix")));
    InstallFontSubstitutions();
    InstallHints();

    // "--settings PATH" chooses the settings file; of the rest only the first argument counts.
    QStringList arguments = QApplication::arguments();
    const QString settingsFile = ui::ChooseSettingsFile(ui::TakeSettingsOption(arguments),
                                                        QApplication::applicationDirPath());
    QString path;
    if (arguments.size() > 1) {
        const QString argument = arguments.at(1);
        path = ResolveCommandLineFile(argument, QApplication::applicationDirPath(),
                                      QDir::currentPath());
        // Absolute, as every other history entry: one file, one entry.
        if (!path.isEmpty()) path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (path.isEmpty()) {
            ui::ShowMessageBox(QStringLiteral("The file you specified \"") + argument +
                                   QStringLiteral("\" couldn't found !"),
                               TMessageKind::mkError, true);
        } else {
            // Every copy of this user on this display is asked in turn until one takes it.
            TSingleInstanceClient client;
            while (client.FindPreviousInstance()) {
                QApplication::beep();
                QApplication::beep();
                if (client.HandOver(path)) return 0;
            }
        }
    }

    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmVantrix window;
    TSingleInstanceServer server;
    const auto windowClosed = ServeAndEndWithMainWindow(window, server);
    server.Listen();
    window.Settings.File.SetPath(settingsFile);
    // The ports window, find/replace and the two options dialogs are created here, in that
    // order; the editor options load the settings file.
    if (windowCreated)
        windowCreated(window);
    else
        window.BuildMenus();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    splash->raise();

    if (!path.isEmpty()) {
        window.SetSimpleText(QString());
        window.OpenEditorPage(path, false);
        window.AddToFileHistory(path);
    }
    // Closed already (from a box shown while the file opened): no loop is left to end.
    if (windowClosed() || !window.isVisible()) return 0;
    return QApplication::exec();
}

} // namespace vantrix::shell
