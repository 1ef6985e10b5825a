#include "assembler/compile.h"

#include "assembler/export_files.h"
#include "assembler/list_file.h"

namespace vantrix {

std::string FailureSummary(const std::string& fileName, std::size_t errorCount) {
    return "[ Last compiled \"" + fileName + "\"   with  " + std::to_string(errorCount) +
           "  error(s) ]";
}

std::string SuccessSummary(const std::string& fileName, uint32_t codeLength) {
    return "[ Last compiled \"" + fileName +
           "\"   is compiled successfully with a object code length of " +
           std::to_string(codeLength) + " byte(s) ]";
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
    assembler.ResetForCompile(); // memory is cleared by AssembleProgram
    assembler.SourceLines = lines;
    assembler.Messages.clear();
    assembler.MessageBoxHook = messageBox;
    result.LastCompiledFile = fileName;

    CollectLabels(assembler);
    AssembleProgram(assembler, machine);

    result.Messages.reserve(assembler.Messages.size() + 1);
    result.Messages.emplace_back(" ");
    result.Messages.insert(result.Messages.end(), assembler.Messages.begin(),
                           assembler.Messages.end());

    if (!assembler.CompileOK) {
        result.Messages[0] = FailureSummary(fileName, assembler.Messages.size());
        result.ShowMessageWindow = true;
        result.SelectSummary = true;
        return result;
    }
    if (options.QuietCompile) {
        result.CompileOK = true;
        return result;
    }
    // Automatic files: a file that cannot be written fails the compilation silently.
    if (options.GenerateListFile &&
        !WriteListFile(assembler, machine, fileName, options.TabCaption, &result.FailedFile)) {
        assembler.CompileOK = false;
        return result;
    }
    if (options.GenerateObjectFile &&
        !WriteObjectFile(assembler, machine, fileName, options.TabCaption, &result.FailedFile)) {
        assembler.CompileOK = false;
        return result;
    }
    if ((options.GenerateHexFile && !WriteIntelHexFile(assembler, machine, fileName,
                                                       options.TabCaption, &result.FailedFile)) ||
        (options.GenerateSymbolFile &&
         !WriteSymbolFile(assembler, fileName, options.TabCaption, &result.FailedFile)) ||
        (options.GenerateSourceListing &&
         !WriteSourceListingFile(assembler, machine, fileName, options.TabCaption,
                                 &result.FailedFile))) {
        assembler.CompileOK = false;
        return result;
    }
    result.FailedFile.clear();
    result.CompileOK = true;
    result.Messages[0] = SuccessSummary(fileName, assembler.CodeLength);
    result.SelectSummary = true;
    result.Beep = true;
    result.SuccessBoxText = SuccessBoxText(assembler.LinesCompiled, assembler.CodeLength);
    return result;
}

TCompileResult Compile(TAssemblerState& assembler, TMachineState& machine,
                       const std::vector<std::string>& lines, const std::string& fileName,
                       bool quietCompile, bool autoGenerate, const TMessageBoxHook& messageBox) {
    TCompileOptions options;
    options.QuietCompile = quietCompile;
    options.GenerateListFile = options.GenerateObjectFile = autoGenerate;
    return Compile(assembler, machine, lines, fileName, options, messageBox);
}

} // namespace vantrix
