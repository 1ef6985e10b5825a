#pragma once
// The two-pass assembler: pass 1 collects labels, pass 2 places code and data straight into
// the machine's memory, then the fix-ups write the label addresses.

#include "core/assembler/assembler_state.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// Pass 1 over SourceLines.
void CollectLabels(TAssemblerState& state);
// Pass 2 over SourceLines, then the fix-ups and the closing of the last region.
void AssembleProgram(TAssemblerState& state, TMachineState& machine);
// One line; lineNumber 0 is single-instruction mode (bytes at 10000h.., no prefix).
void AssembleLine(TAssemblerState& state, TMachineState& machine, std::string_view line,
                  uint32_t lineNumber);

// The 1-based source line whose bytes memory holds at address (the last line that placed a
// byte there), or 0 when no line placed one.
uint32_t SourceLineAt(const TAssemblerState& state, uint16_t address);
// The same for every address at once: 65536 source line numbers, 0 where nothing was placed.
std::vector<uint32_t> BuildAddressLineMap(const TAssemblerState& state);

// Outcome of single-instruction mode: the debug screen's code insert and change.
struct TSingleInstruction {
    std::vector<std::string> Messages; // non-empty: refused, these are the reasons
    uint8_t ByteCount = 0;             // 0 when the text holds no instruction
    uint8_t Bytes[3] = {};
};
// Clears Messages, assembles the text as line 0 and reads the outcome. With hexNumbers the
// default dialect reads operand numbers as hexadecimal with or without H.
TSingleInstruction AssembleSingleInstruction(TAssemblerState& state, TMachineState& machine,
                                             std::string_view text, bool hexNumbers = false);

} // namespace vantrix
