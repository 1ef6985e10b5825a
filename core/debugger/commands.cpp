// The debug screen's keys and clicks, and the navigation commands of the code and memory
// panes: Goto Address, Goto Origin, Follow, Caller, New Origin, Search and Search Again.

#include "core/debugger/commands.h"

#include "core/assembler/numbers.h"
#include "core/debugger/debugger.h"
#include "core/debugger/in_place_edit.h"
#include "core/debugger/typed_number.h"

#include <algorithm>
#include <functional>

namespace vantrix {

namespace {

// One past the last address of the 64 KiB memory. It bounds the search, and as a search position
// it means nothing is left to find.
constexpr uint32_t EndOfMemory = 0x10000;

// text is non-empty only when the box reopens after a bad entry, so the user's text is shown
// again.
TInputRequest GotoAddressRequest(std::string text = {}) {
    return {TInputKind::ikGotoAddress, "Goto Address ...", "Enter Address :", std::move(text)};
}

TInputRequest SearchRequest(std::string text) {
    return {TInputKind::ikSearch, "Search ...",
            "Enter HEX search byte(s) or a string :", std::move(text)};
}

// Flag rows that hold a flag, in the order Up and Down walk them.
constexpr uint8_t FlagRows[5] = {0, 1, 3, 5, 7};

uint8_t NextFlagRow(uint8_t row, int delta) {
    int at = 0;
    // Rows 2, 4 and 6 hold no flag. A row not in the list counts as index 0. Down from row 7 is
    // (4+1+5)%5=0, so the walk wraps to row 0.
    for (int i = 0; i < 5; ++i)
        if (FlagRows[i] == row) at = i;
    return FlagRows[(at + delta + 5) % 5];
}

} // namespace

// ---- panes

void TDebugger::SwitchPane(TPane pane) {
    View.ActivePane = pane; // Run Here follows the active pane
}

void TDebugger::SetDataTop(long address) {
    // Clamped to 0..LastDataTop, so a Page Down near the end stops with the last page shown.
    View.DataTop = uint16_t(std::clamp<long>(address, 0, TViewState::LastDataTop));
}

void TDebugger::ShowAddressInGrid(uint16_t address) {
    // If 40 bytes past the address still lie in memory, the address becomes the grid top, selected
    // at row 0, column 1. Otherwise the grid stays at LastDataTop: row (address-LastDataTop)/8,
    // column address%8+1.
    if (uint32_t(address) + 40 < EndOfMemory) {
        View.DataTop = address;
        View.GridRow = 0;
        View.GridColumn = 1;
    } else {
        View.DataTop = TViewState::LastDataTop;
        View.GridRow = uint8_t((address - TViewState::LastDataTop) / 8);
        View.GridColumn = uint8_t(address % 8 + 1);
    }
}

void TDebugger::MoveGridRow(int delta) {
    // At row 0, Up scrolls one 8-byte line while DataTop > 7. At the last row, Down scrolls while
    // the new top stays within LastDataTop. Past either end nothing changes.
    if (delta < 0) {
        if (View.GridRow > 0)
            --View.GridRow;
        else if (View.DataTop > 7)
            View.DataTop = uint16_t(View.DataTop - 8);
    } else {
        if (View.GridRow < TViewState::GridRows - 1)
            ++View.GridRow;
        else if (View.DataTop + 8 <= TViewState::LastDataTop)
            View.DataTop = uint16_t(View.DataTop + 8);
    }
}

void TDebugger::SelectGridCell(uint8_t row, uint8_t column) {
    if (!ScreenInputAllowed() || View.ActivePane != pnMemory) return;
    // Column 0 holds addresses and column 9 is empty, so clicks on them are ignored.
    if (row >= TViewState::GridRows || column == 0 || column == 9 ||
        column >= TViewState::GridColumns)
        return;
    View.GridRow = row;
    View.GridColumn = column;
}

// ---- keys

TReply TDebugger::KeyDown(const TKeyEvent& key) {
    TReply reply;
    // With screen input off the reply is empty: no status change and the key is not consumed.
    if (!ScreenInputAllowed()) return reply;
    const TPane pane = View.ActivePane;

    // Key hints: Shift or Ctrl alone in the code and memory panes; the other panes leave
    // the text alone; every other key clears it.
    if (key.Key == TKey::kyShift || key.Key == TKey::kyControl) {
        const bool shift = key.Key == TKey::kyShift;
        if (pane == pnCode)
            reply.StatusText = shift ? texts::HintShiftCode : texts::HintCtrlCode;
        else if (pane == pnMemory)
            reply.StatusText = shift ? texts::HintShiftMemory : texts::HintCtrlMemory;
        return reply;
    }
    // Any other key clears a hint shown while Shift or Ctrl was held.
    reply.StatusText = "";

    switch (key.Key) {
    case TKey::kyLeft:
        if (key.OnlyCtrl()) {
            // Adding 4 mod 5 steps back one pane without going negative: pane 0 goes to 4.
            SwitchPane(TPane((pane + 4) % 5));
            reply.Consumed = true;
            return reply;
        }
        break;
    case TKey::kyRight:
        if (key.OnlyCtrl()) {
            SwitchPane(TPane((pane + 1) % 5));
            reply.Consumed = true;
            return reply;
        }
        break;
    case TKey::kyF6:
        // F6 alone goes forward and Shift+F6 back. With other modifiers F6 is still consumed but
        // does nothing.
        if (key.None()) SwitchPane(TPane((pane + 1) % 5));
        if (key.OnlyShift()) SwitchPane(TPane((pane + 4) % 5));
        reply.Consumed = true;
        return reply;
    case TKey::kyInsert:
    case TKey::kyDelete:
        reply.Message = TMessage{texts::NotYet, TMessageKind::mkInformation, false};
        reply.Consumed = true;
        return reply;
    case TKey::kyEnter: {
        // Enter goes to EditRequest in every pane and is always consumed.
        TReply edit = EditRequest();
        edit.StatusText = "";
        edit.Consumed = true;
        return edit;
    }
    default: break;
    }

    switch (pane) {
    case pnCode: return KeyInCodePane(key);
    case pnMemory: return KeyInMemoryPane(key);
    case pnRegisters:
        // Register rows wrap over 10 entries and stack rows over 11: Up from row 0 goes to 9 or
        // 10.
        if (key.Key == TKey::kyUp) View.RegisterRow = uint8_t((View.RegisterRow + 9) % 10);
        if (key.Key == TKey::kyDown) View.RegisterRow = uint8_t((View.RegisterRow + 1) % 10);
        if (key.Key == TKey::kyNumPlus || key.Key == TKey::kyNumMinus) {
            // The keypad's + and - step the selected register through StepRegister.
            TReply step = StepRegister(key.Key == TKey::kyNumPlus ? +1 : -1);
            step.StatusText = "";
            return step;
        }
        break;
    case pnFlags:
        if (key.Key == TKey::kyUp) View.FlagRow = NextFlagRow(View.FlagRow, -1);
        if (key.Key == TKey::kyDown) View.FlagRow = NextFlagRow(View.FlagRow, +1);
        break;
    case pnStack:
        if (key.Key == TKey::kyUp) View.StackRow = uint8_t((View.StackRow + 10) % 11);
        if (key.Key == TKey::kyDown) View.StackRow = uint8_t((View.StackRow + 1) % 11);
        break;
    }
    return reply;
}

// Shift+A, O, S and L work alike in the code and the memory pane; false for other letters.
bool TDebugger::ShiftLetterOfBothPanes(char letter, TReply& reply) {
    // The result is true for L even when no search has been made yet, so the code pane does not
    // also handle Shift+L.
    switch (letter) {
    case 'A': reply.Input = GotoAddressRequest(); return true;
    case 'O': GotoOrigin(); return true;
    // The box opens with the last search text already filled in.
    case 'S': reply.Input = SearchRequest(Search.LastSearchText); return true;
    case 'L':
        if (!Search.LastSearchText.empty()) {
            reply = SearchAgain();
            reply.StatusText = "";
        }
        return true;
    default: return false;
    }
}

TReply TDebugger::KeyInCodePane(const TKeyEvent& key) {
    TReply reply;
    reply.StatusText = "";
    // A reference, so every change below lands directly in Listing.TopLine.
    uint32_t& top = Listing.TopLine;
    const uint32_t last = Listing.LastLine();
    const uint32_t maxTop = Listing.MaxTopLine();
    switch (key.Key) {
    case TKey::kyUp:
        // The cursor moves over the visible rows 0..15. The listing scrolls only when the cursor
        // is at an edge; Down scrolls while top+15 < last.
        if (View.CursorRow > 0)
            --View.CursorRow;
        else if (top > 0)
            --top;
        UpdateFollowMark();
        break;
    case TKey::kyDown:
        if (View.CursorRow < 15)
            ++View.CursorRow;
        else if (top + 15 < last)
            ++top;
        UpdateFollowMark();
        break;
    case TKey::kyPageUp: {
        const uint32_t n = key.OnlyCtrl() ? 60 : 15;
        // Page Up moves 15 lines, or 60 with Ctrl, stopping at 0 rather than wrapping: top 10
        // gives 0.
        top = top <= n ? 0 : top - n;
        UpdateFollowMark();
        break;
    }
    case TKey::kyPageDown: {
        const uint32_t n = key.OnlyCtrl() ? 60 : 15;
        // Page Down stops at maxTop: with last 100, top 80 and n 15, 110 > 100 gives maxTop.
        top = top + n + 15 > last ? maxTop : top + n;
        UpdateFollowMark();
        break;
    }
    case TKey::kyHome:
        if (key.None()) {
            top = 0;
            UpdateFollowMark();
        }
        break;
    case TKey::kyEnd:
        if (key.None()) {
            top = maxTop;
            UpdateFollowMark();
        }
        break;
    case TKey::kyLetter:
        // Only Shift+letter acts. The letters shared with the memory pane are tried first, then C,
        // F and N.
        if (!key.OnlyShift() || ShiftLetterOfBothPanes(key.Letter, reply)) break;
        switch (key.Letter) {
        case 'C': Caller(); break;
        case 'F':
            // Follow acts only when UpdateFollowMark has set the follow mark for the cursor line.
            if (View.FollowMark) Follow();
            break;
        case 'N': NewOrigin(); break;
        default: break;
        }
        break;
    default: break;
    }
    return reply;
}

TReply TDebugger::KeyInMemoryPane(const TKeyEvent& key) {
    TReply reply;
    reply.StatusText = "";
    const bool none = key.None();
    switch (key.Key) {
    case TKey::kyUp:
        MoveGridRow(-1);
        reply.Consumed = true;
        break;
    case TKey::kyDown:
        MoveGridRow(+1);
        reply.Consumed = true;
        break;
    case TKey::kyPageUp: {
        // Pages move 32 bytes, or 480 with Ctrl. The comparison keeps the top from going below 0.
        const long n = key.OnlyCtrl() ? 480 : 32;
        SetDataTop(View.DataTop < n ? 0 : View.DataTop - n);
        reply.Consumed = true;
        break;
    }
    case TKey::kyPageDown: {
        const long n = key.OnlyCtrl() ? 480 : 32;
        SetDataTop(long(View.DataTop) + n);
        reply.Consumed = true;
        break;
    }
    case TKey::kyHome:
        if (none) {
            View.DataTop = 0;
            reply.Consumed = true;
        }
        break;
    case TKey::kyEnd:
        if (none) {
            View.DataTop = TViewState::LastDataTop;
            reply.Consumed = true;
        }
        break;
    case TKey::kyLeft:
        // The selection never rests on the address column or the empty column 9.
        if (none) {
            // Left from column 10 skips the empty column 9 and lands on 8. At column 1 it stays.
            if (View.GridColumn == 10)
                View.GridColumn = 8;
            else if (View.GridColumn > 1)
                --View.GridColumn;
            reply.Consumed = true;
        }
        break;
    case TKey::kyRight:
        if (none) {
            if (View.GridColumn == 8)
                View.GridColumn = 10;
            else if (View.GridColumn < TViewState::GridColumns - 1)
                ++View.GridColumn;
            reply.Consumed = true;
        }
        break;
    case TKey::kyTab:
        // Between the hexadecimal and the character cell of the same byte.
        View.GridColumn =
            View.GridColumn >= 10 ? uint8_t(View.GridColumn - 9) : uint8_t(View.GridColumn + 9);
        reply.Consumed = true;
        break;
    case TKey::kyLetter:
        if (key.OnlyShift()) ShiftLetterOfBothPanes(key.Letter, reply);
        break;
    default: break;
    }
    return reply;
}

TReply TDebugger::KeyUp(const TKeyEvent& key) {
    TReply reply;
    // Releasing Shift or Ctrl clears the hint, but only while debug mode is active.
    if (Machine.DebugModeActive && (key.Key == TKey::kyShift || key.Key == TKey::kyControl))
        reply.StatusText = "";
    return reply;
}

// ---- mouse

TReply TDebugger::MouseRelease(int x, int y) {
    TReply reply;
    if (!ScreenInputAllowed()) return reply;
    // Regions are tested in order and the first match wins. Register rows are 16 pixels tall from
    // y 32: y 70 gives row 2.
    if (481 < x && x < 584 && 32 < y && y < 192) {
        View.RegisterRow = uint8_t((y - 32) / 16);
        SwitchPane(pnRegisters);
    } else if (593 < x && x < 626 && 32 < y && y < 192) {
        // A click between the listed bands still switches to the flags pane but keeps FlagRow.
        if (37 <= y && y < 54)
            View.FlagRow = 0;
        else if (54 <= y && y < 70)
            View.FlagRow = 1;
        else if (86 <= y && y < 102)
            View.FlagRow = 3;
        else if (118 <= y && y < 134)
            View.FlagRow = 5;
        else if (150 <= y && y < 166)
            View.FlagRow = 7;
        SwitchPane(pnFlags);
    } else if (481 < x && x < 626 && 200 < y && y < 383) {
        // y from 203 to 378 gives stack rows 0..10. A click outside that band switches pane only.
        if (203 <= y && y < 379) View.StackRow = uint8_t((y - 203) / 16);
        SwitchPane(pnStack);
    } else if (5 < x && x < 472 && 32 < y && y < 288) {
        // y 100 gives cursor row (100-32)/16 = 4.
        View.CursorRow = uint32_t((y - 32) / 16);
        UpdateFollowMark();
        SwitchPane(pnCode);
    } else if (4 < x && x < 473 && 295 < y && y < 384) {
        SwitchPane(pnMemory);
    }
    return reply;
}

// ---- input boxes

TReply TDebugger::Answer(const TInputRequest& request, std::string_view text) {
    // An answer that arrives while screen input is off is ignored.
    if (!ScreenInputAllowed()) return {};
    switch (request.Kind) {
    case TInputKind::ikGotoAddress: return GotoAddress(text);
    case TInputKind::ikSearch: return SearchFor(text);
    case TInputKind::ikChangeRegister: return ChangeRegister(text);
    case TInputKind::ikChangeStackWord: return ChangeStackWord(text);
    case TInputKind::ikChangeMemory: return ChangeMemoryBytes(text);
    case TInputKind::ikChangeCode: return ChangeCodeLine(text);
    }
    return {};
}

// ---- navigation

TReply TDebugger::GotoAddress(std::string_view text) {
    TReply reply;
    const TTypedNumber typed = ReadTypedNumber(text, HexInput);
    // In hex input a malformed entry reopens the box with the reason added to the prompt.
    // Otherwise errors come back as negative values.
    if (HexInput && !typed.Ok()) {
        reply.Input = GotoAddressRequest(std::string(text));
        reply.Input->Prompt = PromptWithReason(reply.Input->Prompt, typed.Reason);
        return reply;
    }
    const int32_t value = typed.Value;
    // Negative values are codes: nrEmpty, nrTooBig, or any other for an invalid address. The error
    // is shown and the box reopens with the text.
    if (value < 0) {
        const char* reason = value == nrEmpty    ? texts::NothingEntered
                             : value == nrTooBig ? texts::NotInWordRange
                                                 : texts::InvalidAddress;
        reply.Message =
            TMessage{std::string(texts::EntranceError) + reason, TMessageKind::mkError, true};
        reply.Input = GotoAddressRequest(std::string(text));
        return reply;
    }
    const uint16_t address = uint16_t(value);
    if (View.ActivePane == pnMemory) {
        ShowAddressInGrid(address);
        return reply;
    }
    const uint32_t t = Listing.LineContaining(address);
    const uint32_t maxTop = Listing.MaxTopLine();
    // The address's line goes one row below the top, so one line of context shows above it. t=40
    // (maxTop 100) gives top 39, row 1. t=0 gives top 0, row 0.
    Listing.TopLine = t > maxTop ? maxTop : t <= 1 ? 0 : t - 1;
    View.CursorRow = t - Listing.TopLine;
    UpdateFollowMark();
    return reply;
}

void TDebugger::GotoOrigin() {
    if (View.ActivePane == pnMemory) {
        // In the memory pane the origin is PC. In the code pane it is the current line.
        ShowAddressInGrid(Machine.Registers.PC);
        return;
    }
    PlaceCodeCursor(Listing.CurrentLine, 1);
    UpdateFollowMark();
}

void TDebugger::Follow() {
    const TListingLine& line = Listing.Line(CursorLine());
    // Bytes 1 and 2 are the target, low byte first: 34 12 gives 0x1234.
    const uint16_t target = uint16_t(line.Bytes[1] | line.Bytes[2] << 8);
    // A target inside an instruction shows the line that holds it.
    const uint32_t i = Listing.LineContaining(target);
    // One entry per Follow keeps the position to go back to, which Caller pops.
    View.FollowHistory.push_back({Listing.TopLine, View.CursorRow});
    PlaceCodeCursor(i, 5);
    UpdateFollowMark();
}

void TDebugger::Caller() {
    // With no Follow to return from, Caller does nothing.
    if (View.FollowHistory.empty()) return;
    const TFollowEntry back = View.FollowHistory.back();
    View.FollowHistory.pop_back();
    // An edit since the Follow may have shortened the listing: pull the saved top back as a
    // regeneration does, so the cursor stays on a line of the listing.
    Listing.TopLine = std::min(back.TopLine, Listing.MaxTopLine());
    View.CursorRow = back.CursorRow;
    View.FollowMark = true;
}

void TDebugger::NewOrigin() {
    const uint32_t cursor = CursorLine();
    // PC becomes the address of the cursor line, which also becomes the current line. The jump
    // arrows and the mark are then recomputed.
    Machine.Registers.PC = Listing.Line(cursor).Address;
    Listing.CurrentLine = cursor;
    UpdateJumpArrows();
    UpdateFollowMark();
}

TReply TDebugger::SearchFor(std::string_view text) {
    TReply reply;
    const TEditBytes parsed = ParseEditBytes(text);
    std::vector<uint8_t> pattern;
    switch (parsed.Kind) {
    case TEditBytes::ebAskAgain:
        reply.Message = parsed.Message;
        reply.Input = SearchRequest(std::string(text));
        return reply;
    case TEditBytes::ebQuoted:
        pattern = Latin1Codes(parsed.Quoted);
        // Text whose Latin-1 codes come out empty reopens the box without a message.
        if (pattern.empty()) { // nothing to look for: ask again
            reply.Input = SearchRequest(std::string(text));
            return reply;
        }
        // The quotes are put back, so Shift+S shows the entry as a string again.
        Search.LastSearchText = "\"" + parsed.Quoted + "\"";
        break;
    case TEditBytes::ebBytes:
        pattern = parsed.Bytes;
        Search.LastSearchText = parsed.HexText;
        break;
    }
    // A new search starts at address 0. SearchAgain continues from where the last match ended.
    Search.SearchPosition = 0;
    // LastSearchBytes changes only when a match is found.
    if (SearchMemory(pattern))
        Search.LastSearchBytes = pattern;
    else
        reply.Message = TMessage{texts::NotFound, TMessageKind::mkInformation, true};
    return reply;
}

TReply TDebugger::SearchAgain() {
    TReply reply;
    // After a miss the position is EndOfMemory, so repeated calls keep failing until SearchFor
    // resets it.
    if (!SearchMemory(Search.LastSearchBytes))
        reply.Message = TMessage{texts::NotFound, TMessageKind::mkInformation, true};
    return reply;
}

bool TDebugger::SearchMemory(const std::vector<uint8_t>& pattern) {
    uint32_t& pos = Search.SearchPosition;
    const std::size_t n = pattern.size();
    uint32_t start = 0;
    bool found = false;
    // The first occurrence that starts at or after pos, overlapping ones included. A
    // Boyer-Moore search keeps a long pattern that nearly matches everywhere from taking
    // billions of comparisons.
    if (n > 0 && pos < EndOfMemory && n <= EndOfMemory - pos) {
        const uint8_t* memory = Machine.Memory.data();
        const uint8_t* end = memory + EndOfMemory;
        const uint8_t* at = std::search(memory + pos, end,
                                        std::boyer_moore_searcher(pattern.begin(), pattern.end()));
        if (at != end) {
            start = uint32_t(at - memory);
            // The next search resumes after this match: a 2-byte hit at 0x100 continues from
            // 0x102.
            pos = uint32_t(start + n);
            found = true;
        }
    }
    if (!found) {
        pos = EndOfMemory;
        return false;
    }
    if (View.ActivePane == pnMemory) {
        ShowAddressInGrid(uint16_t(start));
        return true;
    }
    const uint32_t t = Listing.LineContaining(uint16_t(start));
    // Near the end of the listing the top is pinned at maxTop and the cursor is moved down.
    // Otherwise the found line becomes the top row.
    if (t + 15 > Listing.LastLine()) {
        Listing.TopLine = Listing.MaxTopLine();
        View.CursorRow = t - Listing.TopLine;
    } else {
        Listing.TopLine = t;
        View.CursorRow = 0;
    }
    UpdateFollowMark();
    return true;
}

} // namespace vantrix
