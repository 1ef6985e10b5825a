#pragma once
// The debug screen's colours and font as Qt draws them.

#include "common/colors.h"
#include "core/debugger/debugger_options.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace vantrix::debugui {

// System colour indices that the screen and the ports window draw with.
enum TSystemColor : unsigned {
    scWindow = 5,
    scWindowText = 8,
    scHighlight = 13,
    scHighlightText = 14,
    scButtonFace = 15,
    scButtonShadow = 16,
    scGrayText = 17,
    scButtonHighlight = 20,
    sc3DDarkShadow = 21,
    sc3DLight = 22,
    scInfoText = 23,
    scInfoBackground = 24,
};

// A system colour by its index, as a classic light desktop shows it: every colour the debug
// screen and the ports window draw is explicit, never half from the desktop's theme.
QColor SystemColor(unsigned index);

// A colour value of the settings as the debug screen paints it: a fixed colour as it is, a
// system colour (FF000000h plus its index) as SystemColor gives it.
QColor ToQColor(TColorValue value);

// A palette made of those system colours, for the ports window and the memory grid.
QPalette ClassicPalette();

// "Courier New", bold, 10 points at 96 dots per inch: the font of every pane, 16-pixel rows.
// Where the face is missing its metric twin "Liberation Mono" stands in.
QFont PaneFont();

// The debugger font of the options for the memory grid.
QFont DebuggerFont(const std::string& name, int size, int style);

} // namespace vantrix::debugui
