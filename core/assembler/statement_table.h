#pragma once
// The statements both dialects share: the instructions with the kinds of their operands, the
// directives with the dialects that know them, and what a directive does once its operands
// are read. Each dialect only reads operands its own way; placing bytes, the regions, the
// start address, fix-ups and the 64 KB rules are these. Internal to the assembler.

#include "core/assembler/assembler_state.h"
#include "core/assembler/dialect.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrix::asmline {

// ---- instructions

enum class TOperandKind : uint8_t {
    okNone,
    okRegister,    // A, B, C, D, E, H, L or M
    okPair,        // BC, DE, HL or SP (B, D, H in the textbook dialect)
    okPairOrPsw,   // BC, DE, HL or PSW (PUSH and POP)
    okPointerPair, // BC or DE (LDAX and STAX)
    okByte,        // an immediate byte
    okWord,        // an immediate word or an address
    okRestart,     // 0 to 7, part of the opcode
};

struct TInstructionSpec {
    const char* Mnemonic; // upper case
    TOperandKind First;
    TOperandKind Second;
    int OperandCount() const {
        return (First != TOperandKind::okNone) + (Second != TOperandKind::okNone);
    }
};

// The row of an upper-case mnemonic, or nullptr.
const TInstructionSpec* FindInstruction(std::string_view mnemonic);

// ---- directives

enum class TDirectiveId : uint8_t {
    diFillByte,
    diFillByteStep,
    diKickOff,
    diOrg,
    diDb,
    diDw,
    diDs,
    diEqu,
    diEnd
};

struct TDirectiveSpec {
    std::string_view Name; // as the messages spell it
    TDirectiveId Id;
    bool InDefault; // the default dialect knows it (the textbook dialect knows them all)
};

// The directive a word names in the dialect (ignoring case), or nullptr.
const TDirectiveSpec* FindDirective(std::string_view word, TDialect dialect);

// ---- what the directives do

// Org: closes the open region at the location counter and opens one at origin (up to 10000h).
void SetOrigin(TAssemblerState& state, uint32_t origin);
// KickOff: the start address, refused with the warning once code was placed. False if refused.
bool SetKickOff(TAssemblerState& state, TMachineState& machine, uint32_t n, uint16_t address);
// Db, Dw: counts the line and places the bytes one by one (the 64 KB rule per byte). False
// when the overflow stopped it.
bool PlaceData(TAssemblerState& state, TMachineState& machine, uint32_t n, std::string_view bytes);
// FillByte and FillByteStep before they write count bytes: the line's message or the
// overflow (false), else the line and its bytes are counted.
bool StartFill(TAssemblerState& state, uint32_t n, const std::string& message, int32_t count);
// FillByteStep's bytes: each the previous plus or minus step, wrapping at 255.
void FillStepped(TAssemblerState& state, TMachineState& machine, int32_t count, uint8_t start,
                 uint8_t step, bool up);

// Places an instruction: the opcode of table row `row`, then its operand bytes from
// `operand`. A fix-up (its label or expression set) is recorded at the operand's address
// when `fixup` is given and the line is a source line. False when the overflow stopped it.
bool PlaceInstruction(TAssemblerState& state, TMachineState& machine, uint32_t n, std::size_t row,
                      uint16_t operand, const TFixup* fixup);

} // namespace vantrix::asmline
