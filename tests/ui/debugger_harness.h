/*
 * Builds a bare window holding the debug controller and its screen, with each host callback wired
 * to fields of the harness. Tests set Source and call Enter, which starts debug mode on that text
 * and reports whether the machine entered it. After that, tests drive keys through Key. They read
 * back the recorded status texts, messages and input requests, and queue answers in Answers before
 * an input box is shown. The inline helpers measure the canvas in pixel rectangles of the code and
 * register panes.
 */
#pragma once
// A window with the debug screen and its controller, without the main window: the host's
// status bar, message boxes and input boxes are recorded or answered by the test.

#include "debug_controller.h"
#include "debug_screen.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantrix::testing {

struct TDebugHarness {
    TMachineState Machine;
    TAssemblerState Assembler;
    QWidget Window;
    // The controller gets Window as its Qt parent, which deletes it with the window; the harness
    // never deletes it.
    debugui::TDebugController* Controller = nullptr;
    std::string Source;
    QString Status;
    std::vector<QString> StatusHistory;
    std::vector<TMessage> Messages;
    std::vector<TInputRequest> Asked;
    // Each input request pops one answer from the front. An answer of nullopt, or an empty queue,
    // means Cancel.
    std::deque<std::optional<QString>> Answers; // Cancel when empty
    bool ShowPortsChecked = false;

    TDebugHarness() {
        Window.resize(640, 400);
        Controller = new debugui::TDebugController(Machine, Assembler, &Window);
        Controller->Screen()->setParent(&Window);
        Controller->Screen()->setGeometry(0, 0, 632, 388);
        // The screen starts hidden; ShowDebugScreen makes it visible when the controller asks.
        Controller->Screen()->hide();
        auto& host = Controller->Host;
        host.ActiveSource = [this](std::vector<std::string>& lines, std::string& name) {
            lines.clear();
            std::istringstream in(Source);
            // std::getline drops each newline but keeps a CR, so the source lines should use plain
            // LF ends.
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            name = "test.asm";
            return true;
        };
        host.ShowDebugScreen = [this](bool on) { Controller->Screen()->setVisible(on); };
        host.SetSimpleText = [this](const QString& text) {
            Status = text;
            StatusHistory.push_back(text);
        };
        host.ShowMessage = [this](const TMessage& m) { Messages.push_back(m); };
        host.AskText = [this](const TInputRequest& request) -> std::optional<QString> {
            Asked.push_back(request);
            if (Answers.empty()) return std::nullopt;
            auto answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        host.SetShowPortsChecked = [this](bool on) { ShowPortsChecked = on; };
        Window.show();
    }

    TDebugger& Debugger() { return Controller->Debugger(); }
    debugui::TDebugScreen& Screen() { return *Controller->Screen(); }
    const QImage& Canvas() { return Controller->Screen()->Canvas(); }

    bool Enter(const std::string& program) {
        Source = program;
        Controller->DebugMode1Click();
        // Processes pending events once, so the screen has drawn and taken focus before the test
        // looks at it.
        QApplication::processEvents();
        return Machine.DebugModeActive;
    }

    // A key as the keyboard delivers it to the focused widget of the window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        // If focus is outside this window, for example nowhere yet, the key goes to the debug
        // screen.
        if (!target || target->window() != &Window) target = &Screen();
        QTest::keyClick(target, key, modifiers);
    }

    uint32_t LineAt(uint16_t address) { return Debugger().Listing.LineContaining(address); }
    // Maps the listing line under the debugger's cursor to the address it holds.
    uint16_t CursorAddress() { return Debugger().Listing.Line(Debugger().CursorLine()).Address; }
};

// Pixels of the canvas.
inline int CountColor(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // QRect bottom and right are inclusive, so a 16-pixel row covers y = top to top + 15.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb()) ++count;
    return count;
}

// Row r of the code pane (16 pixels from y = 32), row r of the register pane.
inline QRect CodeRow(int r) {
    // Row 2, for example, spans y = 64 to 79.
    return QRect(6, 32 + 16 * r, 467, 16);
}
inline QRect RegisterRow(int r) {
    return QRect(481, 32 + 16 * r, 104, 16);
}

inline const QColor Navy(0, 0, 128), Silver(192, 192, 192), White(255, 255, 255), Red(255, 0, 0),
    Aqua(0, 255, 255);

} // namespace vantrix::testing
