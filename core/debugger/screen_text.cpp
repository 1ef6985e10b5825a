/*
 * Builds the debug screen's row texts from the machine state and the listing, then, in TDebugger's
 * const pane methods, turns them into rows with positions, colours and marks for the painter. The
 * free functions each format one kind of row. The pane methods call them over a fixed number of
 * rows, reading View for the cursor rows and the active pane, and Machine's changed bits for
 * highlighting. AnimationStep keeps its state in two counters the caller owns, so the same pair
 * must be passed on every tick.
 */
#include "core/debugger/screen_text.h"

#include "core/assembler/numbers.h"
#include "core/debugger/commands.h"

#include <cstring>

namespace vantrix {

std::string CodeRowText(const TListingLine& line) {
    std::string text = HexWord(line.Address);
    text += "  ";
    const std::size_t hexLength = std::strlen(line.HexText);
    text.append(line.HexText, hexLength);
    // The bytes are padded to six columns, so "3E05" gets two blanks; the ternary keeps six or
    // more characters from wrapping the unsigned count.
    text.append(hexLength < 6 ? 6 - hexLength : 0, ' ');
    text += "     ";
    text += line.Mnemonic;
    return text;
}

std::string RegisterRowText(const TMachineState& machine, unsigned row) {
    const TRegisterSet& r = machine.Registers;
    switch (row) {
    case 0: return "  A   " + HexByte(r.A);
    case 1: return "  B   " + HexByte(r.B);
    case 2: return "  C   " + HexByte(r.C);
    case 3: return "  D   " + HexByte(r.D);
    case 4: return "  E   " + HexByte(r.E);
    case 5: return "  H   " + HexByte(r.H);
    case 6: return "  L   " + HexByte(r.L);
    // Row 7 shows the memory byte at HL rather than a register.
    case 7: return " [HL] " + HexByte(machine.ReadByte(machine.Pair(rpHL)));
    case 8: return " SP  " + HexWord(r.SP);
    // Row 9, and any higher row, shows PC.
    default: return " PC  " + HexWord(r.PC);
    }
}

int FlagBitOfRow(unsigned row) {
    // Rows 2, 4 and 6 have no flag and map to -1.
    static constexpr int bits[8] = {fbS, fbZ, -1, fbAC, -1, fbP, -1, fbCY};
    return row < 8 ? bits[row] : -1;
}

std::string FlagRowText(uint8_t flags, unsigned row) {
    static constexpr const char* names[8] = {"S=", "Z=", "-", "A=", "-", "P=", "-", "C="};
    const int bit = FlagBitOfRow(row);
    if (bit < 0) return "-";
    // For example, row 0 with S set gives "S=1".
    return std::string(names[row]) + (TestFlag(flags, unsigned(bit)) ? "1" : "0");
}

std::string StackOffsetText(unsigned row) {
    // The offset d runs from -10 at row 0 to +10 at row 10: row 0 gives "[SP-000A]", row 5
    // "[SP+0000]".
    const int d = 2 * int(row) - 10;
    const char digit = "0123456789ABCDEF"[d < 0 ? -d : d];
    return std::string("[SP") + (d < 0 ? "-" : "+") + "000" + digit + "]";
}

uint16_t StackRowAddress(const TMachineState& machine, unsigned row) {
    // The 16-bit cast wraps, so SP 0x0004 at row 0 gives 0xFFFA.
    return uint16_t(machine.Registers.SP + 2 * int(row) - 10);
}

uint16_t StackRowWord(const TMachineState& machine, unsigned row) {
    const uint16_t lo = StackRowAddress(machine, row);
    // The high byte comes from lo + 1, which also wraps, so a word at 0xFFFF takes its high byte
    // from 0x0000.
    return uint16_t(machine.ReadByte(uint16_t(lo + 1)) << 8 | machine.ReadByte(lo));
}

std::string StackRowText(const TMachineState& machine, unsigned row) {
    return StackOffsetText(row) + "  " + HexWord(StackRowWord(machine, row));
}

std::string GridCharText(uint8_t value) {
    // Printable ASCII, 0x20 to 0x7E, is shown as itself.
    if (value >= 0x20 && value < 0x7F) return std::string(1, char(value));
    if (value >= 0xA0) {
        // Latin-1 code as UTF-8.
        return {char(0xC0 | (value >> 6)), char(0x80 | (value & 0x3F))};
    }
    // Control codes and 0x7F to 0x9F show as a dot.
    return ".";
}

// Ticks 1 to 10 grow the bar one chevron at a time. From tick 11, shift 1 to 10 empties it from
// the left while ticks keeps rising. When shift passes 10, both reset to 0 and an empty bar is
// shown, which gives a cycle of 21 calls.
std::string AnimationStep(uint8_t& ticks, uint8_t& shift) {
    ++ticks;
    if (ticks > 10) {
        ++shift;
        if (shift > 10) ticks = shift = 0;
    }
    static const std::string chevron = "\u00BB";
    std::string bar;
    if (ticks <= 10) {
        for (int i = 0; i < ticks; ++i)
            bar += chevron;
        // The blanks keep the bar ten columns wide in both phases.
        bar.append(std::size_t(10 - ticks), ' ');
    } else {
        bar.append(shift, ' ');
        for (int i = shift; i < 10; ++i)
            bar += chevron;
    }
    return texts::StatusRunning + bar + texts::StopHint;
}

} // namespace vantrix

// ---- the panes as the painter draws them

#include "core/debugger/debugger.h"

namespace vantrix {

// Sixteen rows from Listing.TopLine. Rows past the last line keep their defaults with Valid false,
// and with no listing every row does.
std::array<TCodeRow, 16> TDebugger::CodePane() const {
    std::array<TCodeRow, 16> rows{};
    if (!Listing.Allocated()) return rows;
    const bool active = View.ActivePane == pnCode;
    for (uint32_t r = 0; r < 16; ++r) {
        TCodeRow& row = rows[r];
        const uint32_t i = Listing.TopLine + r;
        if (i > Listing.LastLine()) continue;
        row.Valid = true;
        row.LineIndex = i;
        if (ShowLabels) {
            std::size_t end = 0;
            row.Text = CodeRowTextWithLabels(Listing.Line(i), Symbols, &end);
            row.ArrowAfter = uint8_t(end);
        } else {
            row.Text = CodeRowText(Listing.Line(i));
        }
        // The line index is the breakpoint key, so lines above 0xFFFF never show a breakpoint.
        const int bp = i <= 0xFFFF ? Machine.FindBreakpoint(uint16_t(i)) : -1;
        if (bp >= 0)
            row.Breakpoint = Machine.Breakpoints[std::size_t(bp)].Enabled ? TBreakMark::bmEnabled
                                                                          : TBreakMark::bmDisabled;
        row.Pointer = i == Listing.CurrentLine;
        row.ArrowUp = row.Pointer && View.ArrowUp;
        row.ArrowDown = row.Pointer && View.ArrowDown;
        row.Cursor = r == View.CursorRow;
        // The breakpoint colours are set first; on the cursor row the brush is then overridden.
        switch (row.Breakpoint) {
        case TBreakMark::bmEnabled:
            row.BrushColor = dcEnabledBreakpointBrush;
            row.TextColor = dcEnabledBreakpointFont;
            break;
        case TBreakMark::bmDisabled:
            row.BrushColor = dcDisabledBreakpointBrush;
            row.TextColor = dcDisabledBreakpointFont;
            break;
        case TBreakMark::bmNone: break;
        }
        if (row.Cursor) {
            row.BrushColor = active ? dcCurrentLineActiveBrush : dcCurrentLineInactiveBrush;
            // On the cursor bar, a breakpoint row's text takes the breakpoint brush colour, so the
            // breakpoint still shows.
            row.TextColor = row.Breakpoint == TBreakMark::bmEnabled    ? dcEnabledBreakpointBrush
                            : row.Breakpoint == TBreakMark::bmDisabled ? dcDisabledBreakpointBrush
                            : active                                   ? dcCurrentLineActiveFont
                                                                       : dcCurrentLineInactiveFont;
            // FollowMark is set only on the cursor row.
            row.FollowMark = View.FollowMark;
        }
    }
    return rows;
}

std::array<TPaneRow, 10> TDebugger::RegisterPane() const {
    std::array<TPaneRow, 10> rows{};
    const bool active = View.ActivePane == pnRegisters;
    const uint8_t changed = Machine.ChangedRegisters;
    for (unsigned r = 0; r < 10; ++r) {
        TPaneRow& row = rows[r];
        row.Text = RegisterRowText(Machine, r);
        row.X = 13;
        row.Y = int(16 * r);
        // Rows 0 to 6 test bits 0 to 6 of ChangedRegisters and SP tests bit 7. [HL] is never
        // marked, and PC always is.
        const bool marked = r < 7 ? TestFlag(changed, r) : r == 8 ? TestFlag(changed, 7) : r == 9;
        row.TextColor = marked ? dcChangedRegisterFont : dcDefaultFont;
        if (r == View.RegisterRow) {
            row.Cursor = true;
            row.BrushColor = active ? dcCurrentLineActiveBrush : dcCurrentLineInactiveBrush;
            // The changed colour takes precedence over the cursor font.
            if (!marked)
                row.TextColor = active ? dcCurrentLineActiveFont : dcCurrentLineInactiveFont;
        }
    }
    return rows;
}

std::array<TPaneRow, 8> TDebugger::FlagPane() const {
    std::array<TPaneRow, 8> rows{};
    const bool active = View.ActivePane == pnFlags;
    for (unsigned r = 0; r < 8; ++r) {
        TPaneRow& row = rows[r];
        const int bit = FlagBitOfRow(r);
        row.Text = FlagRowText(Machine.Registers.F, r);
        // Flag rows are indented 5 and the dash rows 12.
        row.X = bit < 0 ? 12 : 5;
        row.Y = int(5 + 16 * r);
        const bool marked = bit >= 0 && TestFlag(Machine.ChangedFlags, unsigned(bit));
        row.TextColor = marked ? dcChangedRegisterFont : dcDefaultFont;
        // Only rows with a flag bit can hold the cursor.
        if (bit >= 0 && r == View.FlagRow) {
            row.Cursor = true;
            row.BrushColor = active ? dcCurrentLineActiveBrush : dcCurrentLineInactiveBrush;
            if (!marked)
                row.TextColor = active ? dcCurrentLineActiveFont : dcCurrentLineInactiveFont;
        }
    }
    return rows;
}

TFlagByteBox TDebugger::FlagByteBox() const {
    // The whole byte is highlighted if any flag changed.
    return {HexByte(Machine.Registers.F),
            Machine.ChangedFlags != 0 ? uint8_t(dcChangedRegisterFont) : uint8_t(dcDefaultFont)};
}

std::array<TPaneRow, 11> TDebugger::StackPane() const {
    std::array<TPaneRow, 11> rows{};
    const bool active = View.ActivePane == pnStack;
    for (unsigned r = 0; r < 11; ++r) {
        TPaneRow& row = rows[r];
        row.Text = StackRowText(Machine, r);
        row.X = 12;
        row.Y = int(4 + 16 * r);
        if (r == View.StackRow) {
            row.Cursor = true;
            // The cursor row is drawn one pixel higher than the others.
            row.Y = int(16 * r + 3);
            row.BrushColor = active ? dcCurrentLineActiveBrush : dcCurrentLineInactiveBrush;
            row.TextColor = active ? dcCurrentLineActiveFont : dcCurrentLineInactiveFont;
        }
    }
    return rows;
}

TMemoryGrid TDebugger::MemoryGrid() const {
    TMemoryGrid grid;
    grid.DataTop = View.DataTop;
    // Forty bytes from DataTop fill five rows of eight, and the address wraps past 0xFFFF. For
    // example, k = 19 goes to row 2, hex column 4 and character column 13.
    for (unsigned k = 0; k < 40; ++k) {
        const uint8_t value = Machine.ReadByte(uint16_t(View.DataTop + k));
        grid.Bytes[k] = value;
        auto& cells = grid.Cells[k / 8];
        if (k % 8 == 0) cells[0] = HexWord(uint16_t(View.DataTop + k));
        cells[1 + k % 8] = HexByte(value);
        cells[10 + k % 8] = GridCharText(value);
    }
    grid.SelectedRow = View.GridRow;
    grid.SelectedColumn = View.GridColumn;
    grid.Enabled = View.ActivePane == pnMemory;
    return grid;
}

// The pane rectangles are tested with strict bounds, and the first match wins. The result is
// nullopt while screen input is not allowed, and an empty string outside every pane.
std::optional<std::string> TDebugger::MouseHint(int x, int y) const {
    if (!ScreenInputAllowed()) return std::nullopt;
    if (480 < x && x < 585 && 31 < y && y < 193) return texts::HintRegisters;
    if (592 < x && x < 627 && 31 < y && y < 193) return texts::HintFlags;
    if (480 < x && x < 627 && 199 < y && y < 384) return texts::HintStack;
    if (4 < x && x < 473 && 31 < y && y < 289) return texts::HintCode;
    if (4 < x && x < 473 && 295 < y && y < 384) return texts::HintMemory;
    return std::string();
}

} // namespace vantrix
