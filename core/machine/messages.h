#pragma once
// What the core asks the user interface to tell the user: a message box's text,
// its kind and whether the ERROR sound plays. The core never shows anything itself.

#include <functional>
#include <string>

namespace vantrix {

enum class TMessageKind { mkError, mkWarning, mkInformation, mkConfirmation };

struct TMessage {
    std::string Text;
    TMessageKind Kind = TMessageKind::mkError;
    bool ErrorSound = false;
    bool operator==(const TMessage&) const = default;
};

// Filled by the user interface (or a test, or vantrix-cli); empty means nobody listens.
using TMessageBoxHook = std::function<void(const TMessage&)>;

} // namespace vantrix
