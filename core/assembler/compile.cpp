#include "assembler/compile.h"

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
    (void)assembler, (void)machine, (void)lines, (void)options, (void)messageBox;
    TCompileResult result;
    result.Messages.push_back(" ");
    result.LastCompiledFile = fileName;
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
