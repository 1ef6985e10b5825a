#pragma once
// The compile command without its window: runs both passes over a page's lines and works
// out what the message window, the beep and the success box must show.

#include "core/assembler/assembler.h"
#include "core/assembler/output_files.h"
#include "core/machine/machine_state.h"
#include "core/machine/messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

struct TCompileOptions {
    bool QuietCompile = false; // no success report, no automatic files
    // Automatic mode: the files written beside the source after a successful compilation,
    // always in the order of OutputFiles() (list, object, HEX, symbol, source listing).
    std::vector<TOutputKind> Outputs;
    std::string TabCaption; // used when the file name has no name part
};

struct TCompileResult {
    // The message window's lines: line 0 the summary (a single blank when nothing is
    // reported), then every assembler message in the order written.
    std::vector<std::string> Messages;
    bool CompileOK = false;
    // Failed compilation: show the message window, select line 0, give it the focus and
    // check "&Message Window".
    bool ShowMessageWindow = false;
    // Successful, not quiet: select line 0 (the window keeps its visibility).
    bool SelectSummary = false;
    // Successful with warnings (textbook dialect), not quiet: show the message window and
    // check "&Message Window", leaving the focus where it is.
    bool ShowWarnings = false;
    bool Beep = false;          // the system's default beep
    std::string SuccessBoxText; // information box with OK; empty: no box
    std::string LastCompiledFile;
    // Automatic mode only: the path that could not be written or was refused (the
    // compilation then counts as failed); empty otherwise.
    std::string FailedFile;
    // Why FailedFile was refused (it would have overwritten the source): then the message
    // window shows a failure summary and this line.
    std::string FailedReason;
    // Why writing FailedFile failed (the system's reason); the message window then shows only
    // the blank summary, and the old file is as it was.
    std::string WriteError;
};

// Compiles lines (UTF-8) of the page named fileName. The internal-error box goes through
// messageBox. The assembler state and memory are left as the passes leave them.
TCompileResult Compile(TAssemblerState& assembler, TMachineState& machine,
                       const std::vector<std::string>& lines, const std::string& fileName,
                       const TCompileOptions& options, const TMessageBoxHook& messageBox);

// The same with the "&Automatically Generate" flag standing for the list and object files.
TCompileResult Compile(TAssemblerState& assembler, TMachineState& machine,
                       const std::vector<std::string>& lines, const std::string& fileName,
                       bool quietCompile, bool autoGenerate, const TMessageBoxHook& messageBox);

// The text with control characters shown as \n, \r, \t or \xHH, so that it stays on one line.
std::string EscapeControlCharacters(std::string_view text);

// Summary texts of line 0; control characters in the file name are shown escaped.
std::string FailureSummary(const std::string& fileName, std::size_t errorCount);
std::string SuccessSummary(const std::string& fileName, uint32_t codeLength);
// "Line(n) : Warning: " and the warning's text.
std::string WarningMessage(const TAssemblerWarning& warning);
std::string SuccessBoxText(uint32_t linesCompiled, uint32_t codeLength);

} // namespace vantrix
