#pragma once
// The top-level windows of other programs on the desktop, found by their exact title, so a
// tool that already runs is brought forward instead of being started again. It works on an
// X11 display (XWayland included); elsewhere nothing is ever found and tools are started.

#include <QString>

#include <cstdint>
#include <memory>

namespace vantrix::tools {

class TDesktopWindows {
public:
    using TWindowId = std::uint32_t; // 0: no window

    virtual ~TDesktopWindows() = default;
    // A top-level window of another process whose title equals title exactly.
    virtual TWindowId Find(const QString& title) = 0;
    virtual bool IsMinimised(TWindowId window) = 0;
    // Back to its normal state, without taking the keyboard from the current window.
    virtual void Restore(TWindowId window) = 0;
    // Raised and given the keyboard.
    virtual void Activate(TWindowId window) = 0;
};

// The desktop named by DISPLAY, or one on which nothing is found.
std::unique_ptr<TDesktopWindows> OpenDesktopWindows();

} // namespace vantrix::tools
