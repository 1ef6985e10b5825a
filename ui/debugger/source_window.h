#pragma once
// TfrmSource: the Source tool window of debug mode, beside the debug screen as the ports
// window is. Its Source page shows the compiled page read-only with the line that placed
// the byte at PC highlighted and the breakpoints in its margin (a click there sets or clears
// the breakpoint of the line); its Symbols page lists the program's labels, and a click on
// one goes to its address as Goto Address does.

#include "core/debugger/source_map.h"

#include "tool_window.h"

#include <functional>

class QLabel;
class QTabWidget;
class QTableWidget;
class QsciLexer;
class QsciScintilla;

namespace vantrix::debugui {

class TDebugController;

class TfrmSource : public TDebugToolWindow {
    Q_OBJECT
public:
    TfrmSource(TDebugController& controller, QWidget* mainWindow);

    // The page's colouring and font, as the editor shows it (without: plain text).
    void SetLexer(QsciLexer* lexer);
    void SetSourceFont(const QFont& font);

    // Debug mode was entered with a new compilation: the text, the map and the labels are
    // read again (at once when shown, else when the window opens).
    void ProgramLoaded();
    // After every step, the end of a run, Undo, an edit and a breakpoint change: the window
    // follows the debugger. Does nothing while hidden or while a run holds the debugger.
    void ShowState();

    // A click in the breakpoint margin on a line (0-based) of the page.
    void MarginClick(int line);
    // A click on a row of the symbol table.
    void SymbolClick(int row);

    QTabWidget* Pages() const { return Pages_; }
    QsciScintilla* Source() const { return Source_; }
    QTableWidget* Symbols() const { return Symbols_; }
    QLabel* Where() const { return Where_; }
    const TSourceMap& Map() const { return Map_; }
    // The highlighted line (0-based), -1 when PC's byte came from no line of the page.
    int HighlightedLine() const { return Highlighted_; }
    // The margin's mark on a line (0-based): 0 none, 1 enabled breakpoint, 2 disabled.
    int BreakpointMark(int line) const;

protected:
    void Shown() override;
    // Narrower or shorter rather than over the debug screen's panes or the main window's
    // menus; narrower than this it would show little of a line, shorter few lines.
    QSize SmallestSize() const override { return {240, 120}; }

private:
    void LoadProgram();
    void FillSymbols();
    void ShowWhere(const QString& text);

    TDebugController& Controller_;
    QTabWidget* Pages_ = nullptr;
    QsciScintilla* Source_ = nullptr;
    QTableWidget* Symbols_ = nullptr;
    QLabel* Where_ = nullptr;
    TSourceMap Map_;
    bool Stale_ = true; // a compilation not yet read
    int Highlighted_ = -1;
    QString FileName_;
};

} // namespace vantrix::debugui
