#pragma once
// The five files a compilation can write beside its source, in the order they are written:
// what each is called, how its text is built, and what the window says when the compilation
// it needs failed. vantrix-cli and the window's commands both take them from here.

#include "core/assembler/assembler.h"
#include "core/machine/machine_state.h"

#include <array>
#include <string>

namespace vantrix {

enum class TOutputKind { okListFile, okObjectFile, okHexFile, okSymbolFile, okSourceListing };

struct TOutputFile {
    TOutputKind Kind;
    const char* Extension; // ".lst"
    const char* Name;      // "list": the message about a file that would replace its source
    // The error box of the command on request when the compilation failed.
    const char* Failure;
    std::string (*Build)(const TAssemblerState& state, const TMachineState& machine);
};

// In the order of TOutputKind, which is the order automatic mode writes them in.
const std::array<TOutputFile, 5>& OutputFiles();
const TOutputFile& OutputFileOf(TOutputKind kind);

} // namespace vantrix
