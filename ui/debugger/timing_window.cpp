/*
 * Lays out a fixed-size grid of value labels: the debugger's T-state total, the time it takes at
 * the configured clock, the clock and the last step's count, with a Reset button below. Refresh
 * reads the machine state on each call. It runs at construction, on every showing and after Reset,
 * which first clears the counter through the debugger.
 */
#include "timing_window.h"

#include "core/debugger/run_pacer.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vantrix::debugui {

namespace {

// Puts a caption and a right-aligned, mouse-selectable value label on one grid row, and returns
// the value label for the caller to fill. The layout reparents both labels into the window.
QLabel* AddRow(QGridLayout* grid, int row, const QString& caption, const QString& name) {
    grid->addWidget(new QLabel(caption), row, 0);
    auto* value = new QLabel;
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(110);
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

TfrmTiming::TfrmTiming(TDebugger& debugger, QWidget* mainWindow)
    : TDebugToolWindow(mainWindow,
                       Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint,
                       TToolWindow::twTiming),
      Debugger_(debugger) {
    setObjectName(QStringLiteral("TfrmTiming"));
    setWindowTitle(QStringLiteral("Timing"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    lblTStates = AddRow(grid, 0, QStringLiteral("T-states :"), QStringLiteral("lblTStates"));
    lblTime = AddRow(grid, 1, QStringLiteral("Time :"), QStringLiteral("lblTime"));
    lblClock = AddRow(grid, 2, QStringLiteral("Clock :"), QStringLiteral("lblClock"));
    lblLast = AddRow(grid, 3, QStringLiteral("Last step :"), QStringLiteral("lblLast"));
    QFont bold = small;
    bold.setBold(true);
    lblTStates->setFont(bold);

    btnReset = new QPushButton(QStringLiteral("&Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setToolTip(QStringLiteral("Count the T-states from 0 again"));
    // The button takes no focus, so clicking it leaves the keyboard focus where it was.
    btnReset->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(btnReset, 4, 1, Qt::AlignRight);
    connect(btnReset, &QPushButton::clicked, this, [this] { ResetClick(); });

    // The window always has its layout's size and can't be resized. SmallestSize keeps the base
    // default, so placing treats it as not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Refresh();
}

void TfrmTiming::Refresh() {
    const TMachineState& m = Debugger_.Machine;
    const double mhz = Debugger_.ClockMHz;
    const auto show = [](QLabel* label, const QString& text) {
        // A label is only set when its text differs, which spares repaints when Refresh runs often
        // during a paced run.
        if (label->text() != text) label->setText(text);
    };
    show(lblTStates, QString::fromStdString(GroupedCount(m.TStates)));
    show(lblTime, QString::fromStdString(TStateTimeText(m.TStates, mhz)));
    // Three decimals, so a clock of 3.5 shows "3.500 MHz".
    show(lblClock, QStringLiteral("%1 MHz").arg(mhz, 0, 'f', 3));
    // Zero shows a dash instead of "0 T-states".
    show(lblLast, m.LastTStates == 0 ? QStringLiteral("-")
                                     : QStringLiteral("%1 T-states").arg(m.LastTStates));
}

void TfrmTiming::ResetClick() {
    Debugger_.ResetTStates();
    Refresh();
}

void TfrmTiming::Shown() {
    Refresh();
}

} // namespace vantrix::debugui
