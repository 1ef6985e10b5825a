/*
 * Runs the compile command without a window. It resets the assembler state, loads the page's
 * lines, runs the label pass and then the assembly pass, and builds a TCompileResult from the
 * assembler's messages and warnings. A failed compilation returns at once with a failure summary,
 * and a quiet one returns with neither summary nor files. Otherwise every requested output file is
 * first checked against the source path and only then written atomically; any refusal or write
 * failure makes the compilation count as failed. The boolean overload only turns its flags into
 * TCompileOptions.
 */
#include "core/assembler/compile.h"

#include "core/assembler/list_file.h"
#include "core/text/atomic_file.h"

#include <algorithm>

namespace vantrix {

std::string EscapeControlCharacters(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 20h and above, except DEL, pass unchanged, so UTF-8 sequences (all bytes 80h and
        // above) stay whole. Example: byte 1Bh becomes "\x1B", from Digits[1] and Digits[11].
        if (b >= 0x20 && b != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += Digits[b >> 4];
            out += Digits[b & 15];
        }
    }
    return out;
}

std::string FailureSummary(const std::string& fileName, std::size_t errorCount) {
    return "[ Last compiled \"" + EscapeControlCharacters(fileName) + "\"   with  " +
           std::to_string(errorCount) + "  error(s) ]";
}

std::string SuccessSummary(const std::string& fileName, uint32_t codeLength) {
    return "[ Last compiled \"" + EscapeControlCharacters(fileName) +
           "\"   is compiled successfully with a object code length of " +
           std::to_string(codeLength) + " byte(s) ]";
}

std::string WarningMessage(const TAssemblerWarning& warning) {
    return "Line(" + std::to_string(warning.Line) + ") : Warning: " + warning.Text;
}

std::string SuccessBoxText(uint32_t linesCompiled, uint32_t codeLength) {
    return "\xC2\xBB (" + std::to_string(linesCompiled) +
           ") lines compiled successfully\r\n\n\xC2\xBB Object code length : " +
           std::to_string(codeLength) + " byte(s)\n";
}

TCompileResult Compile(TAssemblerState& assembler, TMachineState& machine,
                       const std::vector<std::string>& lines, const std::string& fileName,
                       const TCompileOptions& options, const TMessageBoxHook& messageBox) {
    TCompileResult result;
    // ResetForCompile leaves SourceLines and Messages alone, which is why the next two lines set
    // them.
    assembler.ResetForCompile(); // memory is cleared by AssembleProgram
    assembler.SourceLines = lines;
    assembler.Messages.clear();
    assembler.MessageBoxHook = messageBox;
    result.LastCompiledFile = fileName;

    // Pass 1 must come first, because pass 2 only gives addresses to labels that pass 1 appended
    // to the table.
    CollectLabels(assembler);
    AssembleProgram(assembler, machine);

    result.Messages.reserve(assembler.Messages.size() + assembler.Warnings.size() + 1);
    // Slot 0 is kept for the summary and stays a single blank when the compilation is quiet or a
    // file cannot be written.
    result.Messages.emplace_back(" ");
    result.Messages.insert(result.Messages.end(), assembler.Messages.begin(),
                           assembler.Messages.end());
    // Warnings follow the errors; the summary counts the errors only.
    for (const TAssemblerWarning& warning : assembler.Warnings)
        result.Messages.push_back(WarningMessage(warning));

    if (!assembler.CompileOK) {
        // The count covers the assembler's error lines only. Example: 2 errors and 1 warning give
        // "with  2  error(s)", while the window holds 4 lines.
        result.Messages[0] = FailureSummary(fileName, assembler.Messages.size());
        result.ShowMessageWindow = true;
        result.SelectSummary = true;
        return result;
    }
    if (options.QuietCompile) {
        result.CompileOK = true;
        return result;
    }
    const auto wanted = [&options](TOutputKind kind) {
        return std::find(options.Outputs.begin(), options.Outputs.end(), kind) !=
               options.Outputs.end();
    };
    // An output file that is the source itself is refused before anything is written.
    for (const TOutputFile& file : OutputFiles()) {
        if (!wanted(file.Kind)) continue;
        const std::string path = OutputFileName(fileName, file.Extension, options.TabCaption);
        // All paths are checked before any file is written, so a refused output leaves every file
        // as it was.
        if (!OutputIsSource(fileName, path)) continue;
        assembler.CompileOK = false;
        result.FailedFile = path;
        result.FailedReason = OutputIsSourceText(file.Extension, path);
        // The window content is replaced as a whole: one error counted, and the reason why the
        // file was refused.
        result.Messages = {FailureSummary(fileName, 1), result.FailedReason};
        result.ShowMessageWindow = true;
        result.SelectSummary = true;
        return result;
    }
    // Automatic files: a file that cannot be written fails the compilation; its old file stays.
    for (const TOutputFile& file : OutputFiles()) {
        if (!wanted(file.Kind)) continue;
        const std::string path = OutputFileName(fileName, file.Extension, options.TabCaption);
        if (!text::WriteFileAtomically(path, file.Build(assembler, machine), result.WriteError)) {
            result.FailedFile = path;
            assembler.CompileOK = false;
            return result;
        }
    }
    result.FailedFile.clear();
    result.CompileOK = true;
    result.Messages[0] = SuccessSummary(fileName, assembler.CodeLength);
    result.SelectSummary = true;
    // The warnings are already in Messages after the errors; this flag only asks for the window to
    // be shown.
    result.ShowWarnings = !assembler.Warnings.empty();
    result.Beep = true;
    result.SuccessBoxText = SuccessBoxText(assembler.LinesCompiled, assembler.CodeLength);
    return result;
}

TCompileResult Compile(TAssemblerState& assembler, TMachineState& machine,
                       const std::vector<std::string>& lines, const std::string& fileName,
                       bool quietCompile, bool autoGenerate, const TMessageBoxHook& messageBox) {
    TCompileOptions options;
    options.QuietCompile = quietCompile;
    // Without autoGenerate, Outputs stays empty, so a successful compilation writes no file.
    if (autoGenerate) options.Outputs = {TOutputKind::okListFile, TOutputKind::okObjectFile};
    return Compile(assembler, machine, lines, fileName, options, messageBox);
}

} // namespace vantrix
