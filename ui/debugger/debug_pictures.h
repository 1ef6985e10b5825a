#pragma once
// The small pictures of the debug screen and the ports window, drawn once at start-up:
// the code pane's marks (16 x 16, transparent) and the glyphs of the port bit buttons.

#include <QImage>
#include <QPixmap>

namespace vantrix::debugui {

struct TDebugPictures {
    QImage Pointer;   // the line of PC
    QImage ArrowUp;   // a taken jump to a lower address
    QImage ArrowDown; // a taken jump to the same or a higher address
    QImage Dot;       // a breakpoint
    QImage Follow;    // the cursor line's jump or call can be followed
    QPixmap BitOn;    // an input bit that is 1
    QPixmap BitOff;   // an input bit that is 0, or a disabled bit button
    QPixmap LedOn;    // an output bit that is 1
    QPixmap LedOff;   // an output bit that is 0
};

// Drawn on first use; the application must exist.
const TDebugPictures& Pictures();

} // namespace vantrix::debugui
