/*
 * Adds warnings for lines that assemble but may not do what was meant: a four-digit decimal
 * address that reads differently in hex, DAA straight after a subtraction, and a walk from the
 * start address that reaches memory the program does not fill.
 */
#include "core/assembler/textbook_warnings.h"

#include "core/assembler/assembler.h"
#include "core/assembler/numbers.h"
#include "core/isa/disassembler.h"

#include <algorithm>
#include <string>

namespace vantrix::asmline {

namespace {

void Warn(TAssemblerState& state, uint32_t n, std::string text) {
    if (n == 0) return; // the debug screen's single instruction
    // Kept in line order: the end-of-program warning comes after the passes.
    const auto at =
        std::upper_bound(state.Warnings.begin(), state.Warnings.end(), n,
                         [](uint32_t line, const TAssemblerWarning& w) { return line < w.Line; });
    // upper_bound places a new warning after any already on the same line, so several warnings for
    // one line keep the order they were raised in.
    state.Warnings.insert(at, {n, std::move(text)});
}

// SUB r, SBB r, CMP r, SUI, SBI, CPI: the mnemonic; nullptr for every other opcode.
const char* SubtractionName(int opcode) {
    if (opcode >= 0x90 && opcode <= 0x97) return "SUB";
    if (opcode >= 0x98 && opcode <= 0x9F) return "SBB";
    if (opcode >= 0xB8 && opcode <= 0xBF) return "CMP";
    switch (opcode) {
    case 0xD6: return "SUI";
    case 0xDE: return "SBI";
    case 0xFE: return "CPI";
    default: return nullptr;
    }
}

} // namespace

void WarnDecimalAddress(TAssemblerState& state, uint32_t n, std::string_view operand) {
    if (operand.size() != 4 ||
        !std::all_of(operand.begin(), operand.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    // For "1000" decimal is 1000 and hexadecimal is 4096; they differ, so the warning suggests
    // writing 1000H.
    const unsigned decimal = unsigned(std::stoul(std::string(operand)));
    const unsigned hexadecimal = unsigned(std::stoul(std::string(operand), nullptr, 16));
    if (decimal == hexadecimal) return; // 0000 to 0009 read alike
    const std::string text(operand);
    Warn(state, n,
         text + " is decimal (" + HexWord(uint16_t(decimal)) + "H); write " + text +
             "H for the hexadecimal address");
}

void WarnDaaAfterSubtraction(TAssemblerState& state, uint32_t n, int previous, uint8_t opcode) {
    const char* name = SubtractionName(previous);
    // previous is compared only when the new opcode is 0x27, the DAA the message names.
    if (opcode != 0x27 || !name) return;
    Warn(state, n,
         std::string("DAA right after ") + name +
             ": the 8085's DAA corrects additions only (subtract in BCD by adding the ten's "
             "complement)");
}

void WarnRunOffEnd(TAssemblerState& state, const TMachineState& machine) {
    const std::vector<uint32_t> lineAt = BuildAddressLineMap(state);
    const TMemoryView memory = machine.Image();
    uint16_t pc = machine.KickOffAddress;
    // A zero in lineAt is read as an address that no program line fills.
    if (lineAt[pc] == 0) return; // execution does not start in the program
    uint32_t lastLine = 0;
    // The cap of AddressSpace steps ends a walk that loops through filled memory without meeting
    // HLT, JMP, RET or PCHL.
    for (uint32_t steps = 0; steps < AddressSpace; ++steps) {
        if (lineAt[pc] == 0) {
            Warn(state, lastLine,
                 "the program can run off its end here: no HLT, JMP or RET before " + HexWord(pc) +
                     "H, which the program does not fill");
            return;
        }
        const uint8_t op = memory[pc];
        if (op == 0x76 || op == 0xC3 || op == 0xC9 || op == 0xE9) return; // HLT JMP RET PCHL
        lastLine = lineAt[pc];
        // Conditional jumps and calls are stepped over as if not taken, so only the fall-through
        // path is followed.
        pc = uint16_t(pc + InstructionLength(memory, pc));
    }
}

} // namespace vantrix::asmline
