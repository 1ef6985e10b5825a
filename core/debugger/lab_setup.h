#pragma once
// Textbook Lab Setup: the settings a textbook course wants in place of the defaults, one
// choice each. What each choice changes, and whether it is in effect already; the zoom that
// fits the screen is the window's to work out and is only named here.

#include "core/assembler/dialect.h"
#include "core/debugger/debugger_options.h"
#include "core/settings/editor_settings.h"

#include <array>
#include <string_view>

namespace vantrix {

enum class TLabChoice : uint8_t {
    lcDialect,   // assembler dialect Intel
    lcHexInput,  // numbers typed into the debug screen's boxes are hexadecimal
    lcLabels,    // labels in the code pane
    lcPlainTabs, // smart tabs and auto indent off: a tab goes to the next tab stop
    lcProjector, // the Projector colour scheme in the editor and on the debug screen
    lcZoomFit,   // the largest zoom at which the window fits the screen
};
inline constexpr std::size_t LabChoiceCount = 6;

// The dialog's caption of a choice.
std::string_view LabChoiceCaption(TLabChoice choice);

// The settings the choices act on.
struct TLabSettings {
    TDialect Dialect = TDialect::dlDefault;
    settings::TEditorSettings Editor;
    TDebuggerOptions Debugger;
};

// Whether the choice is in effect in the settings (never for lcZoomFit).
bool LabChoiceInEffect(TLabChoice choice, const TLabSettings& settings);
// Makes the choice (nothing for lcZoomFit).
void ApplyLabChoice(TLabChoice choice, TLabSettings& settings);

} // namespace vantrix
