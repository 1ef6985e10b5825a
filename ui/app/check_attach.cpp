#include "app/check_attach.h"

#include "common/services.h"
#include "core/grading/grader.h"
#include "shell/editor.h"
#include "shell/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>

#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantrix::app {

namespace {

constexpr char CheckProgram1[] = "CheckProgram1";
// The page's own choice of a test file, kept on the page for as long as it is open.
constexpr char ChosenTestFile[] = "CheckTestFile";

class TProgramCheck : public QObject {
public:
    explicit TProgramCheck(shell::TfrmVantrix& window) : QObject(&window), Window_(window) {}
    // A check still running finishes first (each case is bounded by its max_steps).
    ~TProgramCheck() override {
        if (Worker_.joinable()) Worker_.join();
    }

    bool Running() const { return Worker_.joinable(); }

    void Execute() {
        shell::TEditor* editor = Window_.ActiveEditor();
        if (!editor || Running()) return;
        const QString testFile = TestFileFor(editor);
        if (testFile.isEmpty()) return;

        QFile file(testFile);
        if (!file.open(QIODevice::ReadOnly)) {
            ui::ShowMessageBox(QStringLiteral("Cannot read the test file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(testFile), file.errorString()),
                               TMessageKind::mkError, true);
            return;
        }
        const QByteArray text = file.readAll();
        TTestSuite suite;
        if (const auto complaint =
                ReadTestSuite(std::string_view(text.data(), text.size()), suite)) {
            ui::ShowMessageBox(
                QStringLiteral("The test file \"%1\" cannot be used:\n%2")
                    .arg(QDir::toNativeSeparators(testFile), QString::fromStdString(*complaint)),
                TMessageKind::mkError, true);
            return;
        }
        // A test file that does not name a dialect checks the page as Compile reads it.
        if (!suite.DialectGiven) suite.Dialect = Window_.Settings.Assembler.Dialect;

        // The page's text as it is now, saved or not; nothing is written anywhere.
        std::vector<std::string> lines = editor->Utf8Lines();
        const QString fileName = editor->FileName;
        const QString shownName =
            fileName.isEmpty()
                ? Window_.PageControl()->tabText(Window_.PageControl()->indexOf(editor))
                : QFileInfo(fileName).fileName();
        // The message window says what is running until the lines come.
        QListWidget* list = Window_.lstbxErrMsg;
        list->clear();
        list->addItem(QStringLiteral("[ Checking \"%1\" with \"%2\" ... ]")
                          .arg(shownName, QFileInfo(testFile).fileName()));
        list->show();
        Window_.Actions().Action(shell::act::MessageWindow1)->setChecked(true);
        Worker_ = std::thread([this, suite = std::move(suite), lines = std::move(lines),
                               name = shownName.toStdString(), fileName, testFile] {
            TSubmissionResult result;
            std::string failure;
            try {
                result = GradeSubmission(suite, lines, name);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            QMetaObject::invokeMethod(
                this,
                [this, result = std::move(result), failure, name, fileName, testFile] {
                    Worker_.join();
                    Show(result, failure, name, fileName, testFile);
                },
                Qt::QueuedConnection);
        });
        Window_.Actions().UpdateAll();
    }

private:
    // The test file beside the source (same name, .toml), else the one chosen for this page,
    // else the one the user chooses now; empty when none was chosen.
    QString TestFileFor(shell::TEditor* editor) {
        QString folder;
        if (!editor->FileName.isEmpty()) {
            const QFileInfo source(editor->FileName);
            folder = source.absolutePath();
            const QString beside =
                source.dir().filePath(source.completeBaseName() + QStringLiteral(".toml"));
            if (QFileInfo(beside).isFile()) return beside;
        }
        const QString chosen = editor->property(ChosenTestFile).toString();
        if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) return chosen;
        const QString picked = QFileDialog::getOpenFileName(
            &Window_, QStringLiteral("Choose the test file for this page"),
            chosen.isEmpty() ? folder : QFileInfo(chosen).absolutePath(),
            QStringLiteral("Test files (*.toml);;All files (*)"));
        if (!picked.isEmpty()) editor->setProperty(ChosenTestFile, picked);
        return picked;
    }

    void Show(const TSubmissionResult& result, const std::string& failure, const std::string& name,
              const QString& fileName, const QString& testFile) {
        Window_.Actions().UpdateAll();
        QListWidget* list = Window_.lstbxErrMsg;
        if (!failure.empty()) {
            list->clear();
            ui::ShowMessageBox(
                QStringLiteral("The check could not run: %1").arg(QString::fromStdString(failure)),
                TMessageKind::mkError, true);
            return;
        }
        list->clear();
        list->addItem(QString::fromStdString(
            CheckSummary(name, QFileInfo(testFile).fileName().toStdString(), result)));
        for (const TCaseResult& c : result.Cases) {
            auto* item = new QListWidgetItem(QString::fromStdString(CaseLine(c)), list);
            // The jump goes to the line the reason names, not to a number in a case's name.
            item->setData(Qt::UserRole, int(c.SourceLine));
        }
        // The jump finds the page by the name it had when the check started.
        Window_.LastCompiledFile = fileName;
        if (Window_.Machine.DebugModeActive) return; // the lines wait for edit mode
        list->show();
        Window_.Actions().Action(shell::act::MessageWindow1)->setChecked(true);
        // The focus stays where the user works meanwhile (a long check ends while typing).
        list->setCurrentRow(0);
    }

    shell::TfrmVantrix& Window_;
    std::thread Worker_;
};

} // namespace

void AttachProgramCheck(shell::TfrmVantrix& window) {
    auto* check = new TProgramCheck(window);
    shell::TActionRegistry& a = window.Actions();
    // After the automatic-generation switches, in a group of its own.
    a.Add(
        {shell::menus::Project, shell::act::AutoGenerateListing1, true}, CheckProgram1,
        QStringLiteral("Chec&k Program"), QKeySequence(QStringLiteral("Ctrl+F11")),
        QStringLiteral("Run the test file beside the source (same name, .toml) against the page"),
        [check] { check->Execute(); },
        [check, &window] {
            return shell::TActionUpdate{
                window.PageCount() > 0 && !window.Machine.DebugModeActive && !check->Running(), -1};
        });
}

} // namespace vantrix::app
