#pragma once
// TfrmTiming: a small always-on-top tool window with the debugger's T-state counter: the
// total since debug mode was entered (or Reset), that time at the clock setting, and the
// last step's T-states.

#include "core/debugger/debugger.h"

#include "tool_window.h"

#include <functional>

class QLabel;
class QPushButton;

namespace vantrix::debugui {

class TfrmTiming : public TDebugToolWindow {
    Q_OBJECT
public:
    TfrmTiming(TDebugger& debugger, QWidget* mainWindow);

    // Shows the counter as it is now (after a step, an undo, and during a paced run).
    void Refresh();

    // The Reset button: the counter starts again from 0.
    void ResetClick();

    QLabel* lblTStates = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblClock = nullptr;
    QLabel* lblLast = nullptr;
    QPushButton* btnReset = nullptr;

protected:
    void Shown() override;

private:
    TDebugger& Debugger_;
};

} // namespace vantrix::debugui
