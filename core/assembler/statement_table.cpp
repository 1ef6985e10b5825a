/*
 * Holds the instruction and directive tables that both dialects look up, and the changes a
 * statement makes once its operands are read. A word is first mapped to a table row. The row's
 * action then moves the location counter, closes or opens regions, sets flags and writes memory in
 * the assembler and machine states. StartFill has to run before the fill writes: it checks the
 * room and counts the bytes, and the writes that follow go straight to memory without PlaceByte.
 */
#include "core/assembler/statement_table.h"

#include "core/assembler/numbers.h"
#include "core/assembler/pass_support.h"
#include "core/isa/opcode_table.h"
#include "core/text/ascii.h"

#include <unordered_map>

namespace vantrix::asmline {

namespace {

using K = TOperandKind;

// Mnemonics are upper case because FindInstruction's lookup is case-sensitive. The only rows with
// a second operand kind are LXI (pair, word), MOV (register, register) and MVI (register, byte).
constexpr TInstructionSpec Instructions[] = {
    // One register.
    {"ADC", K::okRegister, K::okNone},
    {"ADD", K::okRegister, K::okNone},
    {"ANA", K::okRegister, K::okNone},
    {"CMP", K::okRegister, K::okNone},
    {"DCR", K::okRegister, K::okNone},
    {"INR", K::okRegister, K::okNone},
    {"ORA", K::okRegister, K::okNone},
    {"SBB", K::okRegister, K::okNone},
    {"SUB", K::okRegister, K::okNone},
    {"XRA", K::okRegister, K::okNone},
    // An immediate byte.
    {"ACI", K::okByte, K::okNone},
    {"ADI", K::okByte, K::okNone},
    {"ANI", K::okByte, K::okNone},
    {"CPI", K::okByte, K::okNone},
    {"IN", K::okByte, K::okNone},
    {"ORI", K::okByte, K::okNone},
    {"OUT", K::okByte, K::okNone},
    {"SBI", K::okByte, K::okNone},
    {"SUI", K::okByte, K::okNone},
    {"XRI", K::okByte, K::okNone},
    // A register pair.
    {"DAD", K::okPair, K::okNone},
    {"DCX", K::okPair, K::okNone},
    {"INX", K::okPair, K::okNone},
    {"POP", K::okPairOrPsw, K::okNone},
    {"PUSH", K::okPairOrPsw, K::okNone},
    {"LDAX", K::okPointerPair, K::okNone},
    {"STAX", K::okPointerPair, K::okNone},
    // An address.
    {"CALL", K::okWord, K::okNone},
    {"CC", K::okWord, K::okNone},
    {"CM", K::okWord, K::okNone},
    {"CNC", K::okWord, K::okNone},
    {"CNZ", K::okWord, K::okNone},
    {"CP", K::okWord, K::okNone},
    {"CPE", K::okWord, K::okNone},
    {"CPO", K::okWord, K::okNone},
    {"CZ", K::okWord, K::okNone},
    {"JMP", K::okWord, K::okNone},
    {"JC", K::okWord, K::okNone},
    {"JM", K::okWord, K::okNone},
    {"JNC", K::okWord, K::okNone},
    {"JNZ", K::okWord, K::okNone},
    {"JP", K::okWord, K::okNone},
    {"JPE", K::okWord, K::okNone},
    {"JPO", K::okWord, K::okNone},
    {"JZ", K::okWord, K::okNone},
    {"LDA", K::okWord, K::okNone},
    {"LHLD", K::okWord, K::okNone},
    {"SHLD", K::okWord, K::okNone},
    {"STA", K::okWord, K::okNone},
    // No operand.
    {"CMA", K::okNone, K::okNone},
    {"CMC", K::okNone, K::okNone},
    {"DAA", K::okNone, K::okNone},
    {"DI", K::okNone, K::okNone},
    {"EI", K::okNone, K::okNone},
    {"HLT", K::okNone, K::okNone},
    {"NOP", K::okNone, K::okNone},
    {"PCHL", K::okNone, K::okNone},
    {"RAL", K::okNone, K::okNone},
    {"RAR", K::okNone, K::okNone},
    {"RLC", K::okNone, K::okNone},
    {"RRC", K::okNone, K::okNone},
    {"RET", K::okNone, K::okNone},
    {"RC", K::okNone, K::okNone},
    {"RM", K::okNone, K::okNone},
    {"RNC", K::okNone, K::okNone},
    {"RNZ", K::okNone, K::okNone},
    {"RP", K::okNone, K::okNone},
    {"RPE", K::okNone, K::okNone},
    {"RPO", K::okNone, K::okNone},
    {"RZ", K::okNone, K::okNone},
    {"RIM", K::okNone, K::okNone},
    {"SIM", K::okNone, K::okNone},
    {"SPHL", K::okNone, K::okNone},
    {"STC", K::okNone, K::okNone},
    {"XCHG", K::okNone, K::okNone},
    {"XTHL", K::okNone, K::okNone},
    // The rest.
    {"RST", K::okRestart, K::okNone},
    {"LXI", K::okPair, K::okWord},
    {"MOV", K::okRegister, K::okRegister},
    {"MVI", K::okRegister, K::okByte},
};

// Rows with InDefault false are found only when the dialect is dlIntel; FindDirective skips them
// for any other dialect.
constexpr TDirectiveSpec Directives[] = {
    {"FillByte", TDirectiveId::diFillByte, true},
    {"FillByteStep", TDirectiveId::diFillByteStep, true},
    {"KickOff", TDirectiveId::diKickOff, true},
    {"Org", TDirectiveId::diOrg, true},
    {"Db", TDirectiveId::diDb, true},
    {"DW", TDirectiveId::diDw, false},
    {"DS", TDirectiveId::diDs, false},
    {"EQU", TDirectiveId::diEqu, false},
    {"END", TDirectiveId::diEnd, false},
};

} // namespace

const TInstructionSpec* FindInstruction(std::string_view mnemonic) {
    // Built once, on the first call. The keys view string literals that live for the whole
    // program, so no text is copied; emplace keeps the first row if a mnemonic ever repeats.
    static const std::unordered_map<std::string_view, const TInstructionSpec*> index = [] {
        std::unordered_map<std::string_view, const TInstructionSpec*> m;
        for (const TInstructionSpec& instruction : Instructions)
            m.emplace(instruction.Mnemonic, &instruction);
        return m;
    }();
    const auto it = index.find(mnemonic);
    return it == index.end() ? nullptr : it->second;
}

const TDirectiveSpec* FindDirective(std::string_view word, TDialect dialect) {
    // Most words are instructions: those whose first letter begins no directive are let go
    // at once, since every line of a program asks.
    static const uint32_t firstLetters = [] {
        uint32_t mask = 0;
        for (const TDirectiveSpec& directive : Directives)
            mask |= 1u << ((directive.Name[0] & ~0x20) - 'A');
        return mask;
    }();
    if (word.empty()) return nullptr;
    // Characters that are not letters give a number outside 0 to 25. Example: "mov" gives 'M'-'A'
    // = 12, and bit 12 is not set, so the function returns at once.
    const int letter = (word[0] & ~0x20) - 'A';
    if (letter < 0 || letter >= 26 || !(firstLetters >> letter & 1u)) return nullptr;
    // The mask only rules words out; this case-insensitive scan still compares whole words.
    for (const TDirectiveSpec& directive : Directives)
        if ((directive.InDefault || dialect == TDialect::dlIntel) &&
            ascii::SameText(word, directive.Name))
            return &directive;
    return nullptr;
}

void SetOrigin(TAssemblerState& state, uint32_t origin) {
    // Before the first Org, a region is closed only if code was already placed, and it starts at
    // InitialOrigin. After that, the region opened by the previous Org or DS is closed. Example:
    // Org 2000h, three bytes, then Org 3000h records {2000h, 2003h}. Empty regions are recorded
    // too.
    if (!state.OrgSeen) {
        if (state.CodeStarted)
            state.Segments.push_back({state.InitialOrigin, state.LocationCounter});
    } else {
        state.Segments.push_back({state.OpenSegmentStart, state.LocationCounter});
    }
    state.OpenSegmentStart = origin;
    state.LocationCounter = origin;
    state.OrgSeen = true;
}

bool SetKickOff(TAssemblerState& state, TMachineState& machine, uint32_t n, uint16_t address) {
    // Once any byte has been placed, the start address stays. The warning goes through WriteError,
    // so it also clears CompileOK.
    if (state.CodeStarted) {
        WriteError(state, n,
                   "(WARNING)  KickOff directive is omitted !  The initial origin is " +
                       HexWord(state.InitialOrigin) + "h now !");
        return false;
    }
    machine.KickOffAddress = address;
    state.KickOffSeen = true;
    return true;
}

bool PlaceData(TAssemblerState& state, TMachineState& machine, uint32_t n, std::string_view bytes) {
    state.CodeStarted = true;
    // The line is counted before its bytes are placed, so a line stopped by an overflow still
    // counts.
    ++state.LinesCompiled;
    for (char b : bytes)
        if (!PlaceByte(state, machine, n, uint8_t(b))) return false;
    return true;
}

bool StartFill(TAssemblerState& state, uint32_t n, const std::string& message, int32_t count) {
    if (!message.empty()) {
        WriteError(state, n, message);
        return false;
    }
    // Room is checked before anything is written, so a fill is never partly written. Example: with
    // the counter at FFF0h, a count of 16 reaches exactly 10000h and passes, while 17 overflows.
    if (uint32_t(count) + state.LocationCounter > 0x10000) {
        Overflow(state, n);
        return false;
    }
    state.CodeStarted = true;
    ++state.LinesCompiled;
    // The whole count is added here because the fill loops write memory directly and never go
    // through PlaceByte.
    state.CodeLength += uint32_t(count);
    return true;
}

void FillStepped(TAssemblerState& state, TMachineState& machine, int32_t count, uint8_t start,
                 uint8_t step, bool up) {
    int value = start;
    for (int32_t i = 0; i < count; ++i) {
        // This write has no range check of its own; it relies on StartFill having bounded count
        // against the counter.
        machine.Memory[state.LocationCounter++] = uint8_t(value);
        if (up) {
            value += step;
            // The wrap subtracts 255. Example: 250 up by 10 gives 260 - 255 = 5.
            if (value > 0xFF) value -= 0xFF;
        } else {
            value -= step;
            // Example: 3 down by 10 gives -7 + 255 = 248.
            if (value < 0) value += 0xFF;
        }
    }
}

bool PlaceInstruction(TAssemblerState& state, TMachineState& machine, uint32_t n, std::size_t row,
                      uint16_t operand, const TFixup* fixup) {
    state.CodeStarted = true;
    if (n != 0)
        ++state.LinesCompiled;
    else
        state.LocationCounter = 0x10000;

    auto place = [&](uint8_t value) { return PlaceByte(state, machine, n, value); };
    if (!place(OpcodeByte(row))) return false;
    const uint8_t operandBytes = OpcodeTable[row].OperandBytes;
    if (operandBytes == 0) return true;
    // After the opcode, a counter at 10000h leaves no room for an operand byte. The overflow is
    // reported before any fix-up is recorded, so no fix-up points past FFFFh.
    if (n != 0 && state.LocationCounter > 0xFFFF) {
        Overflow(state, n);
        return false;
    }
    if (fixup && n != 0) {
        TFixup f = *fixup;
        // The fix-up's address is set to the first operand byte, which ApplyFixups patches later;
        // any OperandAddress in the caller's copy is replaced.
        f.OperandAddress = uint16_t(state.LocationCounter);
        state.Fixups.push_back(f);
    }
    if (!place(uint8_t(operand))) return false;
    // Low byte first. Example: an opcode at FFFEh puts the low byte at FFFFh, and then the high
    // byte overflows.
    if (operandBytes == 2) return place(uint8_t(operand >> 8));
    return true;
}

} // namespace vantrix::asmline
