/*
 * Reads what the user types into the debug screen's boxes and applies it to the machine state.
 * EditRequest opens the box for the active pane, filled with the current value, and the matching
 * Change method then receives the typed text. Registers and stack words are read by
 * ReadTypedNumber, and memory and code by ParseEditBytes. Every edit stops at once when
 * ScreenInputAllowed is false. Memory is written through Store, after which the listing is synced
 * to PC or, for code, regenerated from the changed address.
 */
#include "core/debugger/in_place_edit.h"

#include "core/assembler/numbers.h"
#include "core/debugger/commands.h"
#include "core/text/ascii.h"
#include "core/text/source_codec.h"

#include <cstring>

namespace vantrix {

// Each character becomes its code point when that is at most 0xFF, and '?' otherwise. So "é"
// (U+00E9) gives 0xE9, while any character above U+00FF gives a single '?'.
std::vector<uint8_t> Latin1Codes(std::string_view utf8) {
    // Not UTF-8: the whole text is read as Latin-1, as a source file would be.
    if (!text::IsValidUtf8(utf8)) return std::vector<uint8_t>(utf8.begin(), utf8.end());
    std::vector<uint8_t> codes;
    codes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = 0;
        pos += text::NextCharacter(utf8, pos, code);
        codes.push_back(code <= 0xFF ? uint8_t(code) : uint8_t('?'));
    }
    return codes;
}

TEditBytes ParseEditBytes(std::string_view text) {
    TEditBytes result;
    if (text.empty()) return result;
    // Only the first and last characters are checked. A lone " therefore counts as both opening
    // and closing, and it gives an empty quoted text, just as "" does.
    const bool opens = text.front() == '"';
    const bool closes = text.back() == '"';
    if (opens != closes) {
        result.Message = TMessage{texts::QuoteMissing, TMessageKind::mkConfirmation, false};
        return result;
    }
    if (opens) {
        result.Kind = TEditBytes::ebQuoted;
        if (text.size() > 2) result.Quoted = std::string(text.substr(1, text.size() - 2));
        return result;
    }
    std::string digits = ascii::UpperText(text);
    // An odd digit count gets a leading zero, so "abc" becomes "0ABC" and yields the bytes 0x0A
    // and 0xBC.
    if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
    for (char c : digits) {
        if (!ascii::IsHexDigit(c)) {
            result.Message = TMessage{texts::NotHex, TMessageKind::mkError, true};
            return result;
        }
    }
    result.Kind = TEditBytes::ebBytes;
    result.HexText = digits;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        result.Bytes.push_back(uint8_t(ParseHex(std::string_view(digits).substr(i, 2))));
    return result;
}

std::string OfferedCodeText(const TListingLine& line) {
    const std::string mnemonic = line.Mnemonic;
    // db and dw lines are offered as their bare hex bytes, which ParseEditBytes reads back as a
    // byte list.
    if (mnemonic.rfind("db ", 0) == 0 || mnemonic.rfind("dw ", 0) == 0) return line.HexText;
    // One-byte instructions have no operand, so the mnemonic is offered as it stands.
    if (line.Length == 1) return "\"" + mnemonic + "\"";
    // The operand is the trailing run of hexadecimal digits, written without a suffix.
    const std::size_t cut = mnemonic.find_last_of(" ,");
    // With no space or comma, cut is npos and cut + 1 wraps to 0, so head is empty and the whole
    // mnemonic becomes the operand. For "MVI A,FF", head is "MVI A," and the operand starts with a
    // letter, so the offer is "MVI A,0FFH" in quotes.
    std::string head = mnemonic.substr(0, cut + 1);
    std::string operand = mnemonic.substr(cut + 1);
    if (!operand.empty() && operand.front() >= 'A' && operand.front() <= 'F')
        operand = "0" + operand;
    return "\"" + head + operand + "H\"";
}

} // namespace vantrix

// ---- the edits of the debug screen

#include "core/debugger/debugger.h"
#include "core/debugger/screen_text.h"
#include "core/debugger/typed_number.h"

#include <algorithm>

namespace vantrix {

namespace {

// One past the highest 16-bit address. Sizes are compared to it in 32 bits, so a + size cannot
// wrap.
constexpr uint32_t EndOfMemory = 0x10000;

// Rows 0 to 6 are A, B, C, D, E, H and L. Any higher row is not a single register and gives
// nullptr, so callers check the row first.
uint8_t* RegisterOfRow(TRegisterSet& r, unsigned row) {
    uint8_t* regs[7] = {&r.A, &r.B, &r.C, &r.D, &r.E, &r.H, &r.L};
    return row < 7 ? regs[row] : nullptr;
}

TInputRequest CodeRequest(std::string text) {
    return {TInputKind::ikChangeCode, "code data change ...",
            "enter new HEX data byte(s) or an instruction", std::move(text)};
}

TInputRequest MemoryRequest(std::string text) {
    return {TInputKind::ikChangeMemory, "data change ...",
            "enter new HEX data byte or a data string", std::move(text)};
}

// The boxes of register rows 0 to 8 and of a stack row, offering the current value.
TInputRequest RegisterRequest(const TMachineState& m, unsigned row) {
    // Rows 0 to 6 index the letters and values, row 7 offers the byte at HL, and every higher row
    // offers SP.
    static constexpr const char* names = "ABCDEHL";
    const TRegisterSet& r = m.Registers;
    const uint8_t values[7] = {r.A, r.B, r.C, r.D, r.E, r.H, r.L};
    if (row < 7)
        return {TInputKind::ikChangeRegister, "register value change ...",
                std::string("enter new reg \"") + names[row] + "\" value",
                HexByte(values[row]) + "H"};
    if (row == 7)
        return {TInputKind::ikChangeRegister, "memory value change ...", "enter new \"[HL]\" value",
                HexByte(m.ReadByte(m.Pair(rpHL))) + "H"};
    return {TInputKind::ikChangeRegister, "register value change ...", "enter new reg \"SP\" value",
            HexWord(m.Registers.SP) + "H"};
}

TInputRequest StackRequest(const TMachineState& m, unsigned row) {
    return {TInputKind::ikChangeStackWord, "memory value change ...",
            "enter new " + StackOffsetText(row) + " value", HexWord(StackRowWord(m, row)) + "H"};
}

// A refused hexadecimal input: the same box again with the typed text and the reason.
TInputRequest AskAgain(TInputRequest request, std::string_view text, const std::string& reason) {
    request.Text = std::string(text);
    request.Prompt = PromptWithReason(request.Prompt, reason);
    return request;
}

} // namespace

// Enter in the active pane. The register and stack boxes offer the value with the H suffix,
// the code box the instruction with its operand in hexadecimal, so that accepting the
// offered text changes nothing.
TReply TDebugger::EditRequest() {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    const TMachineState& m = Machine;
    switch (View.ActivePane) {
    // The flags pane opens no box; Enter toggles the flag under the cursor instead. Register row 9
    // only beeps.
    case pnCode: reply.Input = CodeRequest(OfferedCodeText(Listing.Line(CursorLine()))); break;
    case pnRegisters:
        if (View.RegisterRow < 9)
            reply.Input = RegisterRequest(m, View.RegisterRow);
        else
            reply.WarningBeep = true; // PC moves with New Origin
        break;
    case pnFlags: ToggleFlagAtCursor(); break;
    case pnStack: reply.Input = StackRequest(m, View.StackRow); break;
    case pnMemory: reply.Input = MemoryRequest(""); break;
    }
    return reply;
}

TReply TDebugger::ChangeRegister(std::string_view text) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    const unsigned row = View.RegisterRow;
    // With hexadecimal input a register or [HL] takes a byte, SP a word.
    const TTypedNumber typed = ReadTypedNumber(text, HexInput, row < 8 ? 0xFF : 0xFFFF);
    if (HexInput && !typed.Ok() && row < 9) {
        reply.Input = AskAgain(RegisterRequest(Machine, row), text, typed.Reason);
        return reply;
    }
    const int32_t value = typed.Value;
    // Without hexadecimal input, or on row 9, a bad read is not asked again. A negative value or
    // row 9 simply beeps.
    if (value < 0 || row == 9) {
        reply.WarningBeep = true;
        return reply;
    }
    TMachineState& m = Machine;
    if (row < 7) {
        *RegisterOfRow(m.Registers, row) = uint8_t(value);
    } else if (row == 7) {
        const uint16_t hl = m.Pair(rpHL);
        // The byte at HL is written through Store together with the listing, and the listing is
        // then synced to PC.
        Store(m, &Listing, hl, uint8_t(value));
        Listing.SyncListingToPC();
    } else {
        m.Registers.SP = uint16_t(value);
    }
    return reply;
}

TReply TDebugger::StepRegister(int delta) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    TMachineState& m = Machine;
    const unsigned row = View.RegisterRow;
    if (row < 7) {
        uint8_t& r = *RegisterOfRow(m.Registers, row);
        // Steps wrap, so A at 0xFF stepped by +1 becomes 0x00. SP wraps within 16 bits the same
        // way.
        r = uint8_t(r + delta);
    } else if (row == 7) {
        const uint16_t hl = m.Pair(rpHL);
        Store(m, &Listing, hl, uint8_t(m.ReadByte(hl) + delta));
        Listing.SyncListingToPC();
    } else if (row == 8) {
        m.Registers.SP = uint16_t(m.Registers.SP + delta);
    } else {
        reply.WarningBeep = true;
    }
    return reply;
}

void TDebugger::ToggleFlagAtCursor() {
    if (!ScreenInputAllowed()) return;
    // A row without a flag bit gives a negative bit and is ignored. After a toggle the jump arrows
    // are updated, since the flags decide conditional jumps.
    const int bit = FlagBitOfRow(View.FlagRow);
    if (bit < 0) return;
    ToggleFlag(Machine.Registers.F, unsigned(bit));
    UpdateJumpArrows();
}

TReply TDebugger::ChangeStackWord(std::string_view text) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    const TTypedNumber typed = ReadTypedNumber(text, HexInput);
    if (HexInput && !typed.Ok()) {
        reply.Input = AskAgain(StackRequest(Machine, View.StackRow), text, typed.Reason);
        return reply;
    }
    const int32_t value = typed.Value;
    if (value < 0) {
        reply.Message = TMessage{texts::InvalidNumber, TMessageKind::mkError, true};
        return reply;
    }
    TMachineState& m = Machine;
    // The word is stored low byte first at the row's address and high byte at the next address,
    // which wraps from 0xFFFF to 0x0000. So 0x1234 stores 0x34 and then 0x12.
    const uint16_t lo = StackRowAddress(m, View.StackRow);
    const uint16_t hi = uint16_t(lo + 1);
    Store(m, &Listing, lo, uint8_t(value));
    Store(m, &Listing, hi, uint8_t(value >> 8));
    Listing.SyncListingToPC();
    return reply;
}

TReply TDebugger::ChangeMemoryBytes(std::string_view text) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    const TEditBytes parsed = ParseEditBytes(text);
    if (parsed.Kind == TEditBytes::ebAskAgain) {
        reply.Message = parsed.Message;
        reply.Input = MemoryRequest(std::string(text));
        return reply;
    }
    const std::vector<uint8_t> bytes =
        parsed.Kind == TEditBytes::ebQuoted ? Latin1Codes(parsed.Quoted) : parsed.Bytes;
    const uint16_t a = View.SelectedAddress();
    // If the bytes would run past 0xFFFF, none are stored and the listing is only regenerated from
    // a. For example, 3 bytes at 0xFFFE give 0x10001, which is over EndOfMemory.
    if (uint32_t(a) + bytes.size() <= EndOfMemory) {
        for (std::size_t k = 0; k < bytes.size(); ++k)
            Store(Machine, &Listing, uint16_t(a + k), bytes[k]);
    } else {
        Listing.RegenerateListing(a, 0, true);
    }
    Listing.SyncListingToPC();
    return reply;
}

TReply TDebugger::ChangeCodeLine(std::string_view text) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    const TEditBytes parsed = ParseEditBytes(text);
    if (parsed.Kind == TEditBytes::ebAskAgain) {
        reply.Message = parsed.Message;
        reply.Input = CodeRequest(std::string(text));
        return reply;
    }
    std::vector<uint8_t> bytes;
    if (parsed.Kind == TEditBytes::ebQuoted) {
        const TSingleInstruction one =
            AssembleSingleInstruction(Assembler, Machine, parsed.Quoted,
                                      HexInput && Assembler.Dialect == TDialect::dlDefault);
        LastCompile.Messages = one.Messages; // the message window shows this assembly's reasons
        if (!one.Messages.empty()) {
            std::string message = texts::InstructionError;
            for (const std::string& line : one.Messages)
                message += "\r\n\u00BB " + line;
            reply.Message = TMessage{message, TMessageKind::mkError, true};
            reply.Input = CodeRequest(std::string(text));
            return reply;
        }
        // No instruction in the text (empty, a label or a comment): nothing changes.
        if (one.ByteCount == 0) return reply;
        bytes.assign(one.Bytes, one.Bytes + one.ByteCount);
    } else {
        bytes = parsed.Bytes;
    }

    const TListingLine& line = Listing.Line(CursorLine());
    const uint32_t a = line.Address;
    const uint32_t m = line.Length;
    const uint32_t n = uint32_t(bytes.size());
    auto& memory = Machine.Memory;
    // A longer replacement shifts the rest of memory up by n - m, dropping the top bytes. With a =
    // 0x2000, m = 1 and n = 3, the bytes from 0x2001 to 0xFFFD move to 0x2003 through 0xFFFF.
    if (n > m) {
        if (a + n <= 0xFFFF) // the top n - m bytes of memory are pushed out
            std::copy_backward(memory.begin() + (a + m), memory.begin() + (EndOfMemory - (n - m)),
                               memory.begin() + EndOfMemory);
    } else if (n < m) {
        // A shorter replacement shifts memory down and zero-fills the freed top. With m = 3 and n
        // = 1, the bytes from a + 3 upward move to a + 1, and the top two bytes become 0.
        std::copy(memory.begin() + (a + m), memory.begin() + EndOfMemory, memory.begin() + (a + n));
        std::fill(memory.begin() + (EndOfMemory - (m - n)), memory.begin() + EndOfMemory, 0);
    }
    // The a + k check keeps writes inside memory when the shift above was skipped near the top.
    for (uint32_t k = 0; k < n && a + k < EndOfMemory; ++k)
        memory[a + k] = bytes[k];
    // The listing is rebuilt from a with the size change n - m. The jump arrows and the follow
    // mark are then updated, because addresses after a may have moved.
    RegenerateAndSync(uint16_t(a), int(n) - int(m));
    UpdateJumpArrows();
    UpdateFollowMark();
    return reply;
}

} // namespace vantrix
