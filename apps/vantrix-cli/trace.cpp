/*
 * Formats what the run recorder kept for --trace and --cycles. DecodeTraceEntry disassembles a
 * step's saved bytes at its own address. TraceLineText pads that code-pane row, or an interrupt
 * marker, to a fixed column and appends the registers after the step. CyclesLineText spells each
 * bus cycle with its kind, T-states, address and data.
 */
#include "trace.h"

#include "core/assembler/numbers.h"
#include "core/debugger/debugger.h"
#include "core/debugger/screen_text.h"
#include "core/isa/disassembler.h"

#include <array>

namespace vantrix::cli {

TListingLine DecodeTraceEntry(const TTraceEntry& entry) {
    // A full address space is shared by all calls. The step's bytes are placed at their address
    // and zeroed again afterwards, so the next decode sees only its own bytes.
    static std::array<uint8_t, AddressSpace> scratch{};
    // The bound keeps writes inside the array; an instruction at FFFF gets only its first byte
    // placed.
    for (unsigned k = 0; k < 3 && entry.Address + k <= 0xFFFF; ++k)
        scratch[entry.Address + k] = entry.Bytes[k];
    const TListingLine line = DisassembleAt(TMemoryView(scratch), entry.Address);
    for (unsigned k = 0; k < 3 && entry.Address + k <= 0xFFFF; ++k)
        scratch[entry.Address + k] = 0;
    return line;
}

std::string RegistersText(const TRegisterSet& r) {
    return "A=" + HexByte(r.A) + " B=" + HexByte(r.B) + " C=" + HexByte(r.C) +
           " D=" + HexByte(r.D) + " E=" + HexByte(r.E) + " H=" + HexByte(r.H) +
           " L=" + HexByte(r.L) + " SP=" + HexWord(r.SP) + " PC=" + HexWord(r.PC) +
           " F=" + HexByte(r.F);
}

std::string CyclesLineText(const TBusCycles& cycles) {
    std::string text(4, ' ');
    for (const TBusCycle& c : cycles) {
        text.append("  ").append(CycleKindAbbreviation(c.Kind));
        text.append(" ").append(std::to_string(c.TStates)).append("T");
        if (c.HasAddress) text.append(" ").append(HexWord(c.Address));
        if (c.HasData) text.append(" ").append(HexByte(c.Data));
    }
    return text;
}

std::string TraceLineText(const TTraceEntry& entry) {
    // An interrupt taken shows in parentheses where the instruction would: "(RST 7.5)".
    std::string text = entry.Interrupt ? HexWord(entry.Address) + std::string(2 + 6 + 5, ' ') +
                                             "(" + InterruptName(*entry.Interrupt) + ")"
                                       : CodeRowText(DecodeTraceEntry(entry));
    // Rows are padded to this width, so the registers start in the same column for every
    // instruction and interrupt.
    constexpr std::size_t MnemonicEnd = 4 + 2 + 6 + 5 + 11; // the widest code pane line
    if (text.size() < MnemonicEnd) text.append(MnemonicEnd - text.size(), ' ');
    return text + "  " + RegistersText(entry.After);
}

} // namespace vantrix::cli
