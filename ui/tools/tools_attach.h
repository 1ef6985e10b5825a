#pragma once
// Plugs the Tools and Help menus into the main window: the companion programs and Vantrix's
// own tool windows, the manual (F1), the web links and the product update check.

#include "tools/tool_launcher.h"
#include "tools/tools_settings.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace vantrix::shell {
class TfrmVantrix;
}

namespace vantrix::tools {

class TToolsController : public QObject {
    Q_OBJECT
public:
    explicit TToolsController(shell::TfrmVantrix& window);

    TToolsSettings Settings;
    TToolLauncher Launcher;
    // Opens a file or web address in the desktop's browser; false when nothing opened it.
    std::function<bool(const QUrl&)> OpenUrl;

    TToolStart AsciiTable1Click();
    TToolStart BaseConverter1Click();
    TToolStart CharacterMap1Click();
    TToolStart ScanCodes1Click();
    TToolStart HexCalculator1Click();
    void Help1Click();
    // Opens copies of the chosen examples (made in ExampleCopyFolder when missing) as pages;
    // returns the paths opened.
    QStringList Examples1Click();
    QString ExampleCopyFolder;
    void VisitHomepage1Click();
    void VisitForum1Click();
    void CheckForUpdate1Click();

    // Vantrix's own windows for the four utilities (nullptr until first opened).
    QWidget* AsciiTableWindow() const { return AsciiTable_.Window; }
    QWidget* BaseConverterWindow() const { return BaseConverter_.Window; }
    QWidget* CharacterMapWindow() const { return CharacterMap_.Window; }
    QWidget* ScanCodesWindow() const { return ScanCodes_.Window; }

private:
    TToolStart Start(const TToolProgram& tool, TOwnToolWindow& own);
    void OpenWebAddress(const std::string& address);

    shell::TfrmVantrix& Window_;
    TOwnToolWindow AsciiTable_, BaseConverter_, CharacterMap_, ScanCodes_;
};

// The controller lives as long as the window (it is the window's child).
TToolsController* AttachTools(shell::TfrmVantrix& window);
// The window's controller, or nullptr before AttachTools.
TToolsController* ToolsOf(shell::TfrmVantrix& window);

} // namespace vantrix::tools
