/*
 * Messages, byte placement and fix-up patching that the passes share. Every message goes to
 * state.Messages; an error also clears CompileOK, and an overflow also sets CompileAborted. Bytes
 * are written at the location counter one by one. ApplyFixups runs after pass 2 and patches each
 * recorded operand address with a value from the given callback.
 */
#include "core/assembler/pass_support.h"

#include <string>

namespace vantrix {

// Only the per-compile flags, the code length and the closed regions are reset here; the location
// counter, messages, labels and fix-ups are left as they are.
void TAssemblerState::ResetForCompile() {
    CompileOK = true;
    CodeLength = 0;
    CodeStarted = false;
    OrgSeen = false;
    Segments.clear();
}

namespace asmline {

void WriteMessage(TAssemblerState& state, uint32_t n, std::string_view text) {
    if (n == 0) {
        state.Messages.emplace_back(text);
        return;
    }
    std::string line = "Line(";
    line += std::to_string(n);
    line += ") : ";
    line += text;
    state.Messages.push_back(std::move(line));
}

void WriteError(TAssemblerState& state, uint32_t n, std::string_view text) {
    WriteMessage(state, n, text);
    state.CompileOK = false;
}

void Overflow(TAssemblerState& state, uint32_t n) {
    WriteError(state, n, OverflowMessage);
    state.CompileAborted = true;
}

bool PlaceByte(TAssemblerState& state, TMachineState& machine, uint32_t n, uint8_t value) {
    if (n != 0 && state.LocationCounter > 0xFFFF) {
        Overflow(state, n);
        return false;
    }
    machine.Memory[state.LocationCounter] = value;
    ++state.LocationCounter;
    ++state.CodeLength;
    return true;
}

bool LabelFixupValue(TAssemblerState& state, const TFixup& fixup, uint16_t& value) {
    value = state.LabelTable[fixup.LabelIndex].Address;
    return true;
}

void ApplyFixups(TAssemblerState& state, TMachineState& machine, TFixupValue valueOf) {
    for (const TFixup& fixup : state.Fixups) {
        uint16_t value = 0;
        if (!valueOf(state, fixup, value)) continue;
        // The value is stored little-endian, with the low byte at the operand address and the high
        // byte after it.
        machine.Memory[fixup.OperandAddress] = uint8_t(value);
        // An instruction cut short at the top of memory has no high byte to patch.
        if (fixup.Width == 2 && fixup.OperandAddress < 0xFFFF)
            machine.Memory[fixup.OperandAddress + 1] = uint8_t(value >> 8);
    }
}

} // namespace asmline

} // namespace vantrix
