/*
 * Turns each lab choice into a caption, a check and an edit of a TLabSettings. ApplyLabChoice and
 * LabChoiceInEffect must name the same fields, so a change to one switch needs the other.
 * lcZoomFit touches no setting.
 */
#include "core/debugger/lab_setup.h"

namespace vantrix {

std::string_view LabChoiceCaption(TLabChoice choice) {
    switch (choice) {
    case TLabChoice::lcDialect:
        return "Assembler dialect Intel (textbook: LXI H, EQU, DW, DS, END)";
    case TLabChoice::lcHexInput: return "Hexadecimal input in the debugger (Goto 2050 is 2050H)";
    case TLabChoice::lcLabels: return "Labels in the code pane";
    case TLabChoice::lcPlainTabs:
        return "Smart tabs and auto indent off (a tab goes to the next stop)";
    case TLabChoice::lcProjector: return "Projector colours in the editor and on the debug screen";
    case TLabChoice::lcZoomFit: return "Zoom that fits the screen";
    }
    // Reached only for a value outside the enumerators: an empty caption.
    return {};
}

bool LabChoiceInEffect(TLabChoice choice, const TLabSettings& s) {
    switch (choice) {
    case TLabChoice::lcDialect: return s.Dialect == TDialect::dlIntel;
    case TLabChoice::lcHexInput: return s.Debugger.HexInput;
    case TLabChoice::lcLabels: return s.Debugger.ShowLabels;
    // Both must already be off; either one still on leaves the choice to be made.
    case TLabChoice::lcPlainTabs: return !s.Editor.SmartTabs && !s.Editor.AutoIndent;
    case TLabChoice::lcProjector: {
        // Applies Projector to a copy and compares; unchanged editor and debugger settings mean
        // the Projector colours are already in place, without listing them twice.
        TLabSettings projector = s;
        ApplyLabChoice(choice, projector);
        return projector.Editor == s.Editor && projector.Debugger == s.Debugger;
    }
    case TLabChoice::lcZoomFit: return false;
    }
    return false;
}

void ApplyLabChoice(TLabChoice choice, TLabSettings& s) {
    switch (choice) {
    case TLabChoice::lcDialect: s.Dialect = TDialect::dlIntel; break;
    case TLabChoice::lcHexInput: s.Debugger.HexInput = true; break;
    case TLabChoice::lcLabels: s.Debugger.ShowLabels = true; break;
    case TLabChoice::lcPlainTabs:
        s.Editor.SmartTabs = false;
        s.Editor.AutoIndent = false;
        break;
    case TLabChoice::lcProjector:
        settings::ApplyColorScheme(s.Editor, settings::ProjectorEditorColors());
        s.Debugger.Colors = ProjectorDebugColors();
        break;
    case TLabChoice::lcZoomFit: break;
    }
}

} // namespace vantrix
