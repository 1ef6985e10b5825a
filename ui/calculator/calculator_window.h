#pragma once
// Numerra's window: a small fixed dialog titled "Calculator" with the display, the base
// indicator, the keypad and the operator keys, drawn by the program itself.

#include <functional>
#include <map>

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QStringList>

#include "core/calculator/calculator_state.h"

class QAction;
class QLabel;
class QMenu;

namespace numerra {

// Pixels per dialog unit of the window's layout.
constexpr int DialogUnitX = 3;
constexpr int DialogUnitY = 3;
// The calculator's help page, an HTML file of its own.
constexpr const char* HelpPageName = "Numerra_Help.htm";

// Where the help page is looked for, in order: the Help folder beside the program (the build
// tree), then the installed data folder relative to the program.
QStringList HelpPageCandidates(const QString& programFolder);
// Where an installed package keeps the README, from the program's folder.
QString InstalledReadme(const QString& programFolder);

QIcon NumerraIcon();
// The 25 x 5 pictures of the base indicator: dark letters on a light background.
QImage IndicatorPicture(int base);

// A keypad button: frame, one-pixel bevel (swapped while pressed), centred caption.
class TCalcButton : public QPushButton {
    Q_OBJECT
public:
    TCalcButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The HEX/DEC indicator under the display; a click toggles the base.
class TBaseIndicator : public QAbstractButton {
    Q_OBJECT
public:
    explicit TBaseIndicator(QWidget* parent);
    void SetBase(int base);
    int Base() const { return FBase; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FBase = 16;
    QImage FPicture = IndicatorPicture(16);
};

class TfrmCalculator : public QDialog {
    Q_OBJECT
public:
    // Opens the window: reads the stored settings and places the window.
    explicit TfrmCalculator(QWidget* parent = nullptr);

    // Runs one command of the key table (the command numbers of TCalculatorCommand).
    void ExecuteCommand(int command);
    void SwitchMode();
    void ToggleOnTop();
    void ShowHelp();
    void ShowAbout();
    // Brings the window, or the dialog it has open, to the front, restoring it if minimised.
    void BringToFront();

    // Ctrl+C: the display text to the clipboard. Ctrl+V: the clipboard's text typed as
    // digits of the current base; anything that is not such a digit beeps.
    void CopyDisplay();
    void PasteNumber();

    // The program's folder, where the help page is looked for, and what opens the page. The
    // opener calls failed with a reason when the page cannot be shown, at once or later.
    void SetHelpFolder(const QString& folder) { FHelpFolder = folder; }
    using THelpFailed = std::function<void(const QString& reason)>;
    using THelpOpener = std::function<void(const QString& path, THelpFailed failed)>;
    void SetHelpOpener(THelpOpener opener) { FOpenHelp = std::move(opener); }

    // What a refused key does: the system's beep (a test counts them instead).
    void SetBeeper(std::function<void()> beep) { FBeep = std::move(beep); }

    const TCalculatorState& State() const { return FState; }
    bool OnTop() const { return FOnTop; }
    QString DisplayText() const;
    TCalcButton* Button(int command) const;
    TBaseIndicator* Indicator() const { return btnIndicator; }
    QMenu* WindowMenu() const { return FWindowMenu; }

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void LoadSettings();
    void SaveSettings();
    void RefreshDisplay();
    void ShowHelpFailed(const QString& path, const QString& reason);
    void ShowWindowMenuFromKeyboard();
    void UpdateModeControls();
    QRect UnitRect(int x, int y, int w, int h) const;

    TCalculatorState FState;
    bool FOnTop = false;
    bool FSettingsSaved = false;
    QString FHelpFolder;
    THelpOpener FOpenHelp;
    std::function<void()> FBeep;

    QLabel* lblDisplay = nullptr;
    TBaseIndicator* btnIndicator = nullptr;
    std::map<int, TCalcButton*> FButtons;
    QMenu* FWindowMenu = nullptr;
    QAction* actSwitchMode = nullptr;
    QAction* actAlwaysOnTop = nullptr;
    QAction* actAbout = nullptr;
    QAction* actHelp = nullptr;
};

} // namespace numerra
