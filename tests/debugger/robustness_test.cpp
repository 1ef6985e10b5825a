// Random programs driven by random command sequences: after every command the listing, the
// view and the busy state must stay consistent (also run under ASan/UBSan).
#include "debugger_fixture.h"

#include "core/assembler/numbers.h"
#include "core/debugger/in_place_edit.h"
#include "core/isa/opcode_table.h"

#include <cstring>
#include <deque>
#include <memory>
#include <random>

namespace vantrix::testing {
namespace {

// Truncates to 16 bits and writes four hex digits between a leading 0 and an H suffix, e.g.
// 0x12345 becomes "02345H" and FFFCh becomes "0FFFCH", the same form the regression sources below
// use.
std::string Word(uint32_t value) {
    return "0" + HexWord(uint16_t(value)) + "H";
}
// Same form for one byte, e.g. 0x1FF is cut to FFh and becomes "0FFH".
std::string Byte(uint32_t value) {
    return "0" + HexByte(uint8_t(value)) + "H";
}

// Alt stays at its default here; RandomKey sets it afterwards on its own odds.
TKeyEvent Key(TKey key, bool shift = false, bool ctrl = false, char letter = 0) {
    TKeyEvent e;
    e.Key = key;
    e.Shift = shift;
    e.Ctrl = ctrl;
    e.Letter = letter;
    return e;
}

// What a listing line must be: its address follows the previous line, its texts match its
// bytes. nullptr when it holds.
const char* LineFault(const TListingLine& line, uint32_t expectedAddress) {
    // Lookup for the two upper-case digits that each byte must show in HexText.
    static constexpr char digits[] = "0123456789ABCDEF";
    // The expected address is the running sum of the lengths of all earlier lines, so the first
    // line must start at 0000h and no gap or overlap can pass.
    if (line.Address != expectedAddress) return "its address does not follow the line before";
    if (line.Length < 1 || line.Length > 3) return "its length is not 1 to 3";
    // Uses 32-bit arithmetic so the end can reach 0x10000; e.g. address FFFEh with length 3 ends
    // at 0x10001 and is rejected, while FFFDh with length 3 ends exactly at 0x10000 and is
    // allowed.
    if (uint32_t(line.Address) + line.Length > 0x10000) return "it crosses FFFFh";
    // Byte k maps to HexText[2k] (high nibble) and HexText[2k+1] (low nibble); a byte C3h must
    // read "C3".
    for (unsigned k = 0; k < line.Length; ++k)
        if (line.HexText[2 * k] != digits[line.Bytes[k] >> 4] ||
            line.HexText[2 * k + 1] != digits[line.Bytes[k] & 15])
            return "its hex text differs from its bytes";
    // The text must end right after the last pair; a 2-byte line needs HexText[4] to be the
    // terminator.
    if (line.HexText[2 * line.Length] != 0) return "its hex text is longer than its length";
    return nullptr;
}

// One debugger over its own machine, driven by one seed; the log and the program are shown
// when a check fails.
class TFuzzer {
public:
    TMachineState Machine;
    TAssemblerState Assembler;
    // Declared after Machine and Assembler because members are built in declaration order, and the
    // debugger is given references to both.
    TDebugger Debugger{Machine, Assembler};
    // Filled by the message-box hook installed in RunSeed; RunSeed empties it past 1000 entries.
    std::vector<TMessage> Boxes;
    // Reseeded in RunSeed, so one seed always replays the same program and command sequence.
    std::mt19937 Rng;
    // The program last entered or reloaded, printed by Fail next to the log.
    std::vector<std::string> Program;
    std::deque<std::string> Log; // the newest commands, shown when a check fails
    // A step stopped at the PC limit, which leaves CurrentLine where it was; steps from there
    // start on that line, so only a command that always syncs (or a match) clears this.
    bool PcOffLine = false;
    // Latches the first failure: Fail, Check and CheckFreshListing return early once it is set, so
    // a seed reports one fault only.
    bool Failed = false;
    // Advances 0 to 15 on every listing check, choosing which sixteenth of the lines gets its
    // address-index lookup checked.
    uint32_t IndexPhase = 0;
    // Set for even seeds in RunSeed; RandomCommand then mostly draws screen commands.
    bool ScreenHeavy = false;

    // Draws from 0 to n-1; with n = 0 it returns 0 without drawing, so callers may pass an empty
    // range without a modulo by zero.
    uint32_t Pick(uint32_t n) { return n ? uint32_t(Rng() % n) : 0; }
    // True in percent of draws out of 100: Chance(0) is never true, Chance(100) always.
    bool Chance(uint32_t percent) { return Pick(100) < percent; }

    void Note(std::string text) {
        Log.push_back(std::move(text));
        // Keeps only the newest 40 entries, dropping the oldest first.
        if (Log.size() > 40) Log.pop_front();
    }

    // ---- random material

    uint32_t InterestingAddress(uint32_t near) {
        // Cases 0 to 3 each come up one time in eight; the default case takes the other half.
        switch (Pick(8)) {
        case 0: return 0x0000;
        // One of FFFCh to FFFFh, the last addresses where an instruction can still end inside
        // memory or cross its end.
        case 1: return 0xFFFF - Pick(4);
        case 2: return Pick(8);
        case 3: return Pick(0x10000);
        // Masked to 16 bits, so a near address wraps: FFF0h plus 20 gives 0004h.
        default: return (near + Pick(64)) & 0xFFFF;
        }
    }

    uint8_t InterestingByte() {
        static constexpr uint8_t bytes[] = {
            0xC3, 0xCD, 0xC9, 0xE9, 0x22, 0x2A, 0x32, 0x36, 0x77, 0x34, 0xE3, 0xF9, 0xC7,
            0xFF, 0xEF, 0xD3, 0xDB, 0x31, 0x21, 0xC5, 0xD1, 0xCC, 0xC4, 0x02, 0x12, 0x00,
            0x01, 0xFE, 0xDD, 0x08, 0x76, 0xC2, 0xCA, 0x3E, 0x06, 0x05, 0xC0, 0xC8};
        // Half the draws are any byte at all, the other half one from the fixed list.
        return Chance(50) ? uint8_t(Rng()) : bytes[Pick(sizeof bytes)];
    }

    std::string RandomInstruction(uint32_t near) {
        // Every opcode entry is equally likely.
        const TOpcodeEntry& e = OpcodeTable[Pick(OpcodeCount)];
        std::string text = e.Pattern;
        // An entry with operand bytes ends its pattern with a placeholder that is swapped for a
        // hex operand of the right width.
        if (e.OperandBytes > 0) {
            text.pop_back(); // the N
            if (e.OperandBytes == 1) {
                static constexpr uint8_t ports[] = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25};
                // Only for the entries whose OpcodeHex is D3 or DB, 70% of byte operands come from
                // ports 20h to 25h; otherwise any byte.
                const bool port =
                    e.OpcodeHex == std::string("D3") || e.OpcodeHex == std::string("DB");
                text += Byte(port && Chance(70) ? ports[Pick(6)] : Pick(256));
            } else {
                // Two-byte operands are addresses chosen around the segment origin, so they often
                // point into the code being generated.
                text += Word(InterestingAddress(near));
            }
        }
        // Indented by two spaces like every generated line; RandomText strips exactly these two
        // characters when it reuses an instruction.
        return "  " + text;
    }

    std::vector<std::string> RandomProgram() {
        std::vector<std::string> lines;
        // In 30% of programs a KickOff line comes first, its address either interesting or one of
        // FFF0h to FFFFh.
        if (Chance(30))
            lines.push_back("  KickOff " +
                            Word(Chance(50) ? InterestingAddress(0x2000) : 0xFFF0 + Pick(16)));
        // One to three segments, each of bytes or of instructions.
        const uint32_t segments = 1 + Pick(3);
        // The first segment starts at the machine's CodeEntry unless it gets an Org of its own.
        uint32_t origin = Machine.EntryPoints.CodeEntry;
        for (uint32_t s = 0; s < segments; ++s) {
            // Each later segment always gets an Org; the first gets one in 60% of programs.
            if (s > 0 || Chance(60)) {
                switch (Pick(5)) {
                case 0: origin = 0; break;
                case 1: origin = 0xFFFF - Pick(48); break;
                case 2: origin = Pick(48); break;
                case 3: origin = Pick(0x10000); break;
                default: origin = 0x2000 + Pick(0x200); break;
                }
                lines.push_back("  Org " + Word(origin));
            }
            // Bytes left up to the end of memory, e.g. origin FFF0h leaves 16.
            const uint32_t room = 0x10000 - origin;
            uint32_t size = 0;
            if (Chance(50)) { // bytes
                // The byte count is clamped to the room, so a Db segment at FFFEh holds at most
                // two bytes and never passes FFFFh.
                const uint32_t count = std::min<uint32_t>(1 + Pick(300), room);
                while (size < count) {
                    std::string line = "  Db ";
                    // A Db line takes up to 16 bytes, comma separated; the outer loop keeps adding
                    // lines until the count is reached.
                    for (uint32_t k = 0; k < 16 && size < count; ++k, ++size) {
                        if (k) line += ',';
                        line += Byte(InterestingByte());
                    }
                    lines.push_back(line);
                }
            } else { // instructions
                const uint32_t count = 1 + Pick(60);
                // Each instruction is counted as 3 bytes, the most it can take, so one is added
                // only while room for 3 remains; origin FFFEh, with room 2, gets none.
                for (uint32_t k = 0; k < count && size + 3 <= room; ++k) {
                    lines.push_back(RandomInstruction(origin));
                    size += 3; // at most
                }
            }
        }
        return lines;
    }

    std::string RandomText(TInputKind kind, const std::string& offered) {
        // Twelve equally likely cases; the default case handles 11.
        switch (Pick(12)) {
        case 0: return "";
        case 1: return offered;
        // A run of 20000 to 79999 copies of one hex digit.
        case 2: return std::string(20000 + Pick(60000), "0123456789ABCDEF"[Pick(16)]);
        // A quoted run of 5000 to 9999 letters.
        case 3: return "\"" + std::string(5000 + Pick(5000), 'x') + "\"";
        case 4: return "\xC3\xA9\xE2\x82\xAC\xFF\xFE";
        case 5: return "\"MVI A,\xC3\xA9\"";
        // A lone quote or an empty quoted text.
        case 6: return Chance(50) ? "\"" : "\"\"";
        case 7: {
            std::string s;
            for (uint32_t k = Pick(12); k > 0; --k)
                s += char(Rng());
            return s;
        }
        case 8: return Chance(50) ? "\" lbl: ; only a label\"" : "\"; a comment\"";
        case 9: // hexadecimal bytes
        {
            std::string s;
            // One to six bytes in 80% of draws, otherwise up to 40, written as hex pairs.
            for (uint32_t k = 1 + Pick(Chance(80) ? 6 : 40); k > 0; --k)
                s += HexByte(InterestingByte());
            // Dropping the first digit in 20% of draws leaves an odd number of digits.
            if (Chance(20)) s.erase(0, 1);
            return s;
        }
        case 10: // a number in one of the parser's forms
            // A decimal up to 69999, which can exceed 16 bits, a hex word with H, a binary with B,
            // or a text with a G suffix.
            switch (Pick(4)) {
            case 0: return std::to_string(Pick(70000));
            case 1: return HexWord(uint16_t(InterestingAddress(0x2000))) + "H";
            case 2: return "101B";
            default: return "12G";
            }
        default:
            // For code changes and searches, a quoted random instruction whose two indenting
            // spaces are cut off; for every other kind, a hex byte with H.
            if (kind == TInputKind::ikChangeCode || kind == TInputKind::ikSearch)
                return "\"" + RandomInstruction(Machine.Registers.PC).substr(2) + "\"";
            return HexByte(uint8_t(Rng())) + "H";
        }
    }

    TKeyEvent RandomKey() {
        // kyLetter appears twice, so letters are drawn 2 times in 20.
        static constexpr TKey keys[] = {
            TKey::kyOther, TKey::kyEnter,  TKey::kyUp,       TKey::kyDown,    TKey::kyLeft,
            TKey::kyRight, TKey::kyPageUp, TKey::kyPageDown, TKey::kyHome,    TKey::kyEnd,
            TKey::kyF6,    TKey::kyInsert, TKey::kyDelete,   TKey::kyNumPlus, TKey::kyNumMinus,
            TKey::kyTab,   TKey::kyShift,  TKey::kyControl,  TKey::kyLetter,  TKey::kyLetter};
        // Shift is held in 40% of events and Ctrl in 25%, independently.
        TKeyEvent e = Key(keys[Pick(sizeof keys / sizeof keys[0])], Chance(40), Chance(25));
        e.Alt = Chance(5);
        if (e.Key == TKey::kyLetter) {
            static constexpr char letters[] = "AOCFNSLAOCFNSLQZ";
            // The count leaves out the string terminator, so only the 16 letters can be drawn.
            e.Letter = letters[Pick(sizeof letters - 1)];
            // In 70% of letter keys the letter is sent with Shift alone, the form used below for
            // Follow, Caller and new-origin commands.
            if (Chance(70)) e.Shift = true, e.Ctrl = false, e.Alt = false;
        }
        return e;
    }

    // ---- invariants

    void Fail(const std::string& what) {
        // Only the first failure is written out; later calls do nothing.
        if (Failed) return;
        Failed = true;
        std::string log;
        for (const std::string& line : Log)
            log += "\n    " + line;
        std::string program;
        for (const std::string& line : Program)
            program += "\n    " + line;
        // ADD_FAILURE marks the test failed without stopping it, so the other seeds still run.
        ADD_FAILURE() << what << "\n  last commands:" << log << "\n  program:" << program;
    }

    void CheckListing() {
        const TListing& l = Debugger.Listing;
        // LastLine is an index, so the loop below includes it.
        const uint32_t last = l.LastLine();
        IndexPhase = (IndexPhase + 1) & 15;
        // The address the next line must start at; after the loop it must equal 0x10000.
        uint32_t next = 0;
        for (uint32_t i = 0; i <= last; ++i) {
            const TListingLine& line = l.Line(i);
            const char* fault = LineFault(line, next);
            // The address index: a rotating sample of the lines keeps the check cheap.
            if (!fault && (i & 15) == IndexPhase && l.LineContaining(line.Address) != i)
                fault = "LineContaining misses it";
            if (fault)
                return Fail("line " + std::to_string(i) + " at " + HexWord(line.Address) + ": " +
                            fault);
            next += line.Length;
        }
        // The lines must cover memory exactly; lengths that sum to FFFFh report the last line
        // ending at 65534.
        if (next != 0x10000) return Fail("the last line ends at " + std::to_string(next - 1));
        // The code pane shows 16 lines, so TopLine may go up to LastLine-15, or must be 0 for a
        // listing of fewer than 16 lines; e.g. LastLine 100 allows TopLine 85.
        const uint32_t maxTop = last >= 15 ? last - 15 : 0;
        if (l.TopLine > maxTop)
            return Fail("TopLine " + std::to_string(l.TopLine) + " above LastLine-15 " +
                        std::to_string(maxTop));
        if (l.CurrentLine > last) return Fail("CurrentLine past the listing");
        // CurrentLine starts at PC, or PC lies inside the last line. A stop at the PC limit
        // leaves it unsynchronised, even past a listing that the step's writes shortened.
        const uint16_t pc = Machine.Registers.PC;
        const TListingLine& current = l.Line(l.CurrentLine);
        // PC sits at the line's first byte, or, for the last line only, anywhere after its start.
        const bool onPc =
            l.CurrentLine <= last &&
            (current.Address == pc || (l.CurrentLine == last && pc > current.Address));
        // A match clears the pending flag; a mismatch fails only when no PC-limit stop is pending.
        if (onPc)
            PcOffLine = false;
        else if (!PcOffLine)
            Fail("CurrentLine starts at " + HexWord(current.Address) + ", PC is " + HexWord(pc));
    }

    void CheckView() {
        const TViewState& v = Debugger.View;
        // pnMemory is the highest pane value accepted.
        if (v.ActivePane > pnMemory) return Fail("pane");
        if (v.CursorRow > 15) return Fail("CursorRow " + std::to_string(v.CursorRow));
        if (v.RegisterRow > 9) return Fail("RegisterRow");
        // A negative bit from FlagBitOfRow means the row maps to no flag.
        if (FlagBitOfRow(v.FlagRow) < 0) return Fail("FlagRow");
        if (v.StackRow > 10) return Fail("StackRow");
        if (v.GridRow > 4) return Fail("GridRow");
        // Only columns 1 to 8 and 10 to 17 pass.
        if (v.GridColumn == 0 || v.GridColumn == 9 || v.GridColumn > 17) return Fail("GridColumn");
        // LastDataTop bounds the first address shown in the memory view.
        if (v.DataTop > TViewState::LastDataTop) return Fail("DataTop " + HexWord(v.DataTop));
    }

    void Check(const char* where) {
        if (Failed) return;
        const TMachineState& m = Machine;
        const unsigned busy = m.DebuggerBusy;
        // DebuggerBusy must be exactly 1 while a run is in progress and exactly 0 otherwise.
        if (Debugger.Running() ? busy != 1 : busy != 0)
            return Fail(std::string(where) + ": DebuggerBusy " + std::to_string(busy));
        // Outside debug mode nothing may be running, enabled or listed, and the listing and view
        // checks are skipped.
        if (!m.DebugModeActive) {
            if (Debugger.Running() || Debugger.RunActionsEnabled() || Debugger.Listing.Allocated())
                Fail(std::string(where) + ": debug mode off, but running, enabled or listed");
            return;
        }
        // Run actions must be enabled exactly when no run is in progress.
        if (Debugger.RunActionsEnabled() == Debugger.Running())
            return Fail(std::string(where) + ": run actions enabled during a run, or not after");
        CheckListing();
        CheckView();
        // The pane texts can be built.
        (void)Debugger.CodePane();
        (void)Debugger.RegisterPane();
        (void)Debugger.FlagPane();
        (void)Debugger.FlagByteBox();
        (void)Debugger.StackPane();
        (void)Debugger.MemoryGrid();
        (void)Debugger.MouseHint(int(Pick(700)), int(Pick(400)));
    }

    // After Hot Rescue from 0000h every line is decoded afresh, except the line cut short
    // before PC when PC lay inside an instruction.
    void CheckFreshListing() {
        if (Failed) return;
        const TListing& l = Debugger.Listing;
        for (uint32_t i = 0; i <= l.LastLine(); ++i) {
            const TListingLine& line = l.Line(i);
            // Each line's address is decoded again from the machine image, which sees the memory
            // as it stands.
            const TDecodedLine fresh = DisassembleAt(Machine.Image(), line.Address);
            const bool same = fresh.Length == line.Length &&
                              std::strcmp(fresh.HexText, line.HexText) == 0 &&
                              std::strcmp(fresh.Mnemonic, line.Mnemonic) == 0;
            // Only the line just before CurrentLine may be shorter than a fresh decode, and then
            // its hex must be a prefix of it: a 1-byte line whose two digits equal the first two
            // digits of a fresh 3-byte decode passes.
            const bool cut = i + 1 == l.CurrentLine && line.Length < fresh.Length &&
                             std::strncmp(fresh.HexText, line.HexText, 2 * line.Length) == 0;
            if (!same && !cut)
                return Fail("after Hot Rescue line " + std::to_string(i) + " at " +
                            HexWord(line.Address) + " reads " + line.Mnemonic + ", memory " +
                            fresh.Mnemonic);
        }
    }

    // ---- commands

    void EnterRandomProgram() {
        // While debug mode stays off a new program is drawn and entered, at most 20 times.
        for (int attempt = 0; attempt < 20 && !Machine.DebugModeActive; ++attempt) {
            Program = RandomProgram();
            Note("Enter program of " + std::to_string(Program.size()) + " lines");
            Debugger.EnterDebugMode(Program, "fuzz.asm");
        }
        // A freshly entered program starts with no PC-limit stop pending.
        PcOffLine = false;
        Check("Enter");
    }

    void RandomOptions() {
        TDebuggerOptions o;
        // Includes zero, negative and very large depths.
        static constexpr int depths[] = {0, 1, 2, 3, 100, 999, -5, 5000};
        o.MaxUndo = Chance(70) ? depths[Pick(8)] : int(Pick(1000));
        static constexpr uint16_t stacks[] = {0x0000, 0x0001, 0x0002, 0xFFFF, 0xFFFE, 0x3000};
        // Stack entries at both ends of memory, or any 16-bit value.
        o.StackEntry = Chance(70) ? stacks[Pick(6)] : uint16_t(Rng());
        static constexpr uint16_t codes[] = {0x2000, 0x0000, 0xFFF0, 0xFFFE, 0x0003};
        o.CodeEntry = Chance(70) ? codes[Pick(5)] : uint16_t(Rng());
        o.DataEntry = Chance(50) ? 0x2000 : uint16_t(Rng());
        if (Chance(30)) {
            // Each port direction is 0 or 1.
            o.Ports.AIsInput = uint8_t(Pick(2));
            o.Ports.BIsInput = uint8_t(Pick(2));
            o.Ports.CIsInput = uint8_t(Pick(2));
        }
        if (Chance(10)) o.Ports.PortA = uint8_t(Rng());
        Note("ApplyOptions MaxUndo " + std::to_string(o.MaxUndo) + " stack " +
             HexWord(o.StackEntry) + " code " + HexWord(o.CodeEntry));
        // Also applied in the middle of runs, from Pump.
        Debugger.ApplyOptions(o);
    }

    // Answers the input boxes a reply asks for, or cancels them.
    void AnswerBoxes(TReply reply) {
        // Handles up to four boxes in a chain; each answer's reply may ask for the next input.
        for (int round = 0; round < 4 && reply.Input && !Failed; ++round) {
            const TInputRequest request = *reply.Input;
            // Returning without answering is how a box is cancelled.
            if (Chance(15)) {
                Note("  Cancel");
                return;
            }
            const std::string text = RandomText(request.Kind, request.Text);
            Note("  Answer kind " + std::to_string(int(request.Kind)) + " offered \"" +
                 request.Text + "\" with \"" + text.substr(0, 40) +
                 (text.size() > 40 ? "...\" (" + std::to_string(text.size()) + ")" : "\""));
            // Snapshots of memory (the 0x10000 bytes plus three more) and registers, compared
            // after the answer.
            const std::array<uint8_t, 0x10000 + 3> before = Machine.Memory;
            const TRegisterSet registers = Machine.Registers;
            // Counts as offered only when the answer equals the pre-filled text and that text is
            // not empty.
            const bool offered = text == request.Text && !text.empty();
            // Whether the cursor line's bytes still equal memory; a change-code answer is held to
            // the no-change rule only when they do.
            const bool lineMatchesMemory = [&] {
                const TListingLine& line = Debugger.Listing.Line(Debugger.CursorLine());
                for (unsigned k = 0; k < line.Length; ++k)
                    if (Machine.Memory[line.Address + k] != line.Bytes[k]) return false;
                return true;
            }();
            reply = Debugger.Answer(request, text);
            Check("Answer");
            // Accepting the offered text changes nothing.
            const bool checkable = request.Kind != TInputKind::ikChangeCode || lineMatchesMemory;
            // Goto, search and memory changes are not held to it; only the first 0x10000 bytes are
            // compared, not the three extra ones.
            if (offered && checkable && request.Kind != TInputKind::ikGotoAddress &&
                request.Kind != TInputKind::ikSearch &&
                request.Kind != TInputKind::ikChangeMemory &&
                (std::memcmp(before.data(), Machine.Memory.data(), 0x10000) != 0 ||
                 !(registers == Machine.Registers)))
                Fail("accepting the offered text \"" + request.Text + "\" changed the machine");
        }
    }

    void PressKey(const TKeyEvent& e) {
        Note("KeyDown " + std::to_string(int(e.Key)) + (e.Letter ? std::string(1, e.Letter) : "") +
             (e.Shift ? " Shift" : "") + (e.Ctrl ? " Ctrl" : "") + (e.Alt ? " Alt" : "") +
             " pane " + std::to_string(int(Debugger.View.ActivePane)));
        // Shift+N in the code pane is treated like the NewOrigin command in RandomCommand, which
        // also clears the pending PC-limit flag.
        const bool newOrigin = e.Key == TKey::kyLetter && e.Letter == 'N' && e.OnlyShift() &&
                               Debugger.View.ActivePane == pnCode;
        if (newOrigin) PcOffLine = false;
        // The state is checked before any input box the key opened is answered.
        const TReply reply = Debugger.KeyDown(e);
        Check("KeyDown");
        AnswerBoxes(reply);
    }

    // Pumps a started run in small slices with events in between, as the window does.
    void Pump(TReply started) {
        // A reply that is not running ended at once, so its stop is logged right away.
        if (!started.Running) NoteStop(started);
        Check("run started");
        if (!started.Running) return;
        // One to twelve slices before a break is forced.
        const uint32_t slices = 1 + Pick(12);
        for (uint32_t s = 0; s < slices && !Failed; ++s) {
            // Budgets of 1 to 60 usually, up to 3000 in 20% of slices.
            const uint64_t budget = 1 + Pick(Chance(20) ? 3000 : 60);
            // A reply comes back only when the run ended; while it goes on the result is empty.
            const std::optional<TReply> end = Debugger.RunSlice(budget);
            if (end) NoteStop(*end);
            Check("RunSlice");
            if (end) return;
            // Cases 0 to 4 inject an event between slices, Terminate only in 20% of its draws; the
            // other eleven values leave the run alone.
            switch (Pick(16)) {
            case 0:
                Note("  Undo during the run");
                Debugger.Undo();
                break;
            case 1:
                Note("  KeyDown during the run");
                Debugger.KeyDown(RandomKey());
                break;
            case 2:
                Note("  MouseRelease during the run");
                Debugger.MouseRelease(int(Pick(640)), int(Pick(400)));
                break;
            case 3: RandomOptions(); break;
            case 4:
                if (Chance(20)) {
                    Note("  Terminate during the run");
                    Debugger.Terminate();
                }
                break;
            default: break;
            }
            Check("event during the run");
        }
        // A run still going after all slices gets a break request, and the next short slice must
        // end it.
        if (!Debugger.Running()) return;
        Note("  RequestBreak");
        Debugger.RequestBreak();
        const std::optional<TReply> end = Debugger.RunSlice(1 + Pick(10));
        if (!end) return Fail("a break request did not end the run");
        NoteStop(*end);
        Check("break");
    }

    void NoteStop(const TReply& reply) {
        Note("    stop " + std::to_string(int(Debugger.LastStopReason())) + " PC " +
             HexWord(Machine.Registers.PC) + " message " +
             (reply.Message ? reply.Message->Text : "-"));
        // Either the stop reason or the message text marks a PC-limit stop, after which
        // CheckListing tolerates a CurrentLine that is off PC.
        if (Debugger.LastStopReason() == TStopReason::stPcLimit ||
            (reply.Message && reply.Message->Text == texts::PcLimit))
            PcOffLine = true;
    }

    void MoveCursorSomewhere() {
        // Each line of the listing is equally likely.
        const uint32_t line = Pick(Debugger.Listing.LastLine() + 1);
        switch (Pick(3)) {
        // Addresses are passed as decimal text.
        case 0: Debugger.GotoAddress(std::to_string(Debugger.Listing.Line(line).Address)); break;
        // PC plus up to 7 can go past FFFFh, e.g. 65542, an address outside memory.
        case 1: Debugger.GotoAddress(std::to_string(Machine.Registers.PC + Pick(8))); break;
        // One of the last 80 addresses.
        default: Debugger.GotoAddress(std::to_string(0xFFFF - Pick(80))); break;
        }
        Note("  cursor to line " + std::to_string(Debugger.CursorLine()));
    }

    void RandomCommand() {
        TDebugger& d = Debugger;
        // Outside debug mode the only command is entering a new program.
        if (!Machine.DebugModeActive) return EnterRandomProgram();
        // 31 commands, 0 to 30.
        uint32_t command = Pick(31);
        // Half of the seeds mostly work the screen, so that view states last longer.
        if (ScreenHeavy && command <= 12 && Chance(80)) command = 13 + Pick(18);
        switch (command) {
        case 0:
        case 1:
        case 2: {
            Note("TraceInto at " + HexWord(Machine.Registers.PC));
            // TraceInto finishes at once; its reply goes straight to NoteStop.
            NoteStop(d.TraceInto());
            Check("TraceInto");
            break;
        }
        case 3:
        case 4:
            Note("StepOver at " + HexWord(Machine.Registers.PC));
            Pump(d.StepOver());
            break;
        case 5:
            Note("Run from " + HexWord(Machine.Registers.PC));
            Pump(d.Run());
            break;
        case 6:
            if (Chance(50)) MoveCursorSomewhere();
            // The code pane is made active before RunHere, which runs to the cursor line logged
            // next.
            d.SwitchPane(pnCode);
            Note("RunHere to line " + std::to_string(d.CursorLine()));
            Pump(d.RunHere());
            break;
        case 7:
            if (Chance(50)) MoveCursorSomewhere();
            Note(Chance(50) ? "ToggleBreakpoint" : "ToggleBreakpointState");
            // Reads back the note just written, so the log always names the toggle actually
            // called.
            if (Log.back() == "ToggleBreakpoint")
                d.ToggleBreakpoint();
            else
                d.ToggleBreakpointState();
            Check("breakpoint");
            break;
        case 8:
        case 9:
            Note("Undo");
            // Undo is among the commands that always resync CurrentLine, so the pending flag is
            // dropped.
            PcOffLine = false;
            d.Undo();
            Check("Undo");
            break;
        case 10: {
            // In 40% of draws the menu click sets the rescue mode first; fromZero reads the mode
            // after it.
            if (Chance(40)) d.HotRescueMenuClick(Chance(50));
            const bool fromZero = !d.HotRescueFromPC;
            Note(std::string("HotRescue from ") + (fromZero ? "0000" : "PC"));
            PcOffLine = false;
            d.HotRescue();
            Check("HotRescue");
            // A rescue from 0000h is followed by a full comparison of the listing with fresh
            // decoding.
            if (fromZero) CheckFreshListing();
            break;
        }
        case 11:
            if (Chance(20)) {
                Note("Reload with errors");
                // A one-line program that does not assemble.
                d.Reload({"  MOV A,Q"}, "fuzz.asm");
            } else {
                // A new program in 30% of reloads, otherwise the same one again; Program keeps
                // what Fail will print.
                if (Chance(30)) Program = RandomProgram();
                Note("Reload");
                d.Reload(Program, "fuzz.asm");
            }
            PcOffLine = false;
            Check("Reload");
            break;
        case 12:
            // Terminate only in 30% of this command's draws, so debug sessions usually last.
            if (Chance(30)) {
                Note("Terminate");
                d.Terminate();
                Check("Terminate");
            }
            break;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17: PressKey(RandomKey()); break;
        case 18: {
            // Releases Shift or Control only.
            const TKeyEvent e = Key(Chance(50) ? TKey::kyShift : TKey::kyControl);
            Note("KeyUp");
            d.KeyUp(e);
            Check("KeyUp");
            break;
        }
        case 19:
        case 20: {
            // Mostly inside the panes.
            static constexpr int areas[][4] = {{482, 33, 583, 191},  {594, 33, 625, 191},
                                               {482, 201, 625, 382}, {6, 33, 471, 287},
                                               {5, 296, 472, 383},   {-20, -20, 700, 420}};
            // Each area is left, top, right, bottom, inclusive; the last spans past the window on
            // every side, negatives included.
            const auto& a = areas[Pick(6)];
            // x lies from a[0] to a[2] inclusive, e.g. 482 to 583 for the first area.
            const int x = a[0] + int(Pick(uint32_t(a[2] - a[0] + 1)));
            const int y = a[1] + int(Pick(uint32_t(a[3] - a[1] + 1)));
            Note("MouseRelease " + std::to_string(x) + "," + std::to_string(y));
            d.MouseRelease(x, y);
            Check("MouseRelease");
            break;
        }
        case 21:
            Note("SelectGridCell");
            // Rows up to 6 and columns up to 19 reach past the largest values CheckView accepts, 4
            // and 17.
            d.SelectGridCell(uint8_t(Pick(7)), uint8_t(Pick(20)));
            Check("SelectGridCell");
            break;
        case 22:
        case 23: {
            // An edit of the cursor line, of memory, a register or the stack.
            const TPane pane = TPane(Pick(5));
            if (pane == pnCode && Chance(70)) MoveCursorSomewhere();
            d.SwitchPane(pane);
            // Rows up to 9 and 10, the largest CheckView accepts.
            if (pane == pnRegisters) d.View.RegisterRow = uint8_t(Pick(10));
            if (pane == pnStack) d.View.StackRow = uint8_t(Pick(11));
            // Any input box that Enter opens is answered inside PressKey.
            PressKey(Key(TKey::kyEnter));
            break;
        }
        case 24: {
            // In 60% of draws a search offering the last search text, otherwise a goto with
            // nothing offered.
            const bool search = Chance(60);
            const std::string text =
                RandomText(search ? TInputKind::ikSearch : TInputKind::ikGotoAddress,
                           search ? d.Search.LastSearchText : "");
            Note(std::string(search ? "SearchFor" : "GotoAddress") + " \"" + text.substr(0, 40) +
                 "\"");
            const TReply r = search ? d.SearchFor(text) : d.GotoAddress(text);
            Check("search or goto");
            // Either call may ask for input, which is answered like any other box.
            AnswerBoxes(r);
            break;
        }
        case 25:
            Note("SearchAgain");
            d.SearchAgain();
            Check("SearchAgain");
            break;
        case 26:
            RandomOptions();
            Check("ApplyOptions");
            break;
        case 27:
            Note("Follow / Caller / GotoOrigin / NewOrigin");
            switch (Pick(4)) {
            case 0:
                // Walk down the code pane to a jump or call, then follow it.
                if (Chance(50)) MoveCursorSomewhere();
                if (Chance(30)) d.KeyDown(Key(TKey::kyEnd));
                d.SwitchPane(pnCode);
                // Moves down at most 16 lines, stopping once a follow mark shows.
                for (int k = 0; k < 16 && !d.View.FollowMark; ++k)
                    d.KeyDown(Key(TKey::kyDown));
                Note("  Follow from line " + std::to_string(d.CursorLine()));
                // Shift+F follows from the current line.
                d.KeyDown(Key(TKey::kyLetter, true, false, 'F'));
                Check("Follow");
                // Often the followed code is changed, and the way back taken at once.
                if (Chance(50)) {
                    Note("  change the followed line");
                    const TReply ask = d.KeyDown(Key(TKey::kyEnter));
                    if (ask.Input)
                        d.Answer(*ask.Input,
                                 HexByte(InterestingByte()) + (Chance(50) ? "0000" : "00"));
                    Check("change");
                }
                // Shift+C takes the way back in half of the draws.
                if (Chance(50)) d.KeyDown(Key(TKey::kyLetter, true, false, 'C'));
                break;
            case 1: d.Caller(); break;
            case 2: d.GotoOrigin(); break;
            default:
                // NewOrigin only from the code pane, which also clears the pending flag.
                if (d.View.ActivePane == pnCode) {
                    PcOffLine = false;
                    d.NewOrigin();
                }
                break;
            }
            Check("navigation");
            break;
        case 29:
            Note("Caller");
            // Shift+C also runs with no follow history to go back to.
            d.KeyDown(Key(TKey::kyLetter, true, false, 'C'));
            Check("Caller");
            break;
        case 28:
            Note("StepRegister");
            d.View.RegisterRow = uint8_t(Pick(10));
            // Steps a random register row by +1 or -1.
            d.StepRegister(Chance(50) ? 1 : -1);
            Check("StepRegister");
            break;
        // Only command 30 reaches this case.
        default:
            if (Chance(50)) {
                Note("console port");
                // Port 21h or -1, with a sink that discards every byte.
                d.SetConsolePort(Chance(50) ? 0x21 : -1, [](uint8_t) {});
            }
            break;
        }
    }

    // Returns false when a check failed.
    bool RunSeed(uint32_t seed, int commands) {
        // Message boxes are collected in Boxes instead of being shown.
        Debugger.SetMessageBoxHook([this](const TMessage& m) { Boxes.push_back(m); });
        Rng.seed(seed);
        Log.clear();
        Failed = false;
        Note("seed " + std::to_string(seed));
        // Even seeds work the screen more.
        ScreenHeavy = seed % 2 == 0;
        // Half of the seeds start with random options.
        if (Chance(50)) RandomOptions();
        EnterRandomProgram();
        for (int i = 0; i < commands && !Failed; ++i) {
            RandomCommand();
            if (Boxes.size() > 1000) Boxes.clear();
        }
        // Names the seed so its run can be replayed.
        if (Failed) ADD_FAILURE() << "seed " << seed;
        return !Failed;
    }
};

TEST(Robustness, RandomCommandsKeepTheDebuggerConsistent) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // A fresh fuzzer per seed, so no state carries over; it lives on the heap because the
        // machine holds a full 64K memory array.
        auto fuzzer = std::make_unique<TFuzzer>();
        // 250 commands for each of the 20 seeds.
        fuzzer->RunSeed(seed, 250);
    }
}

// ---- regressions found by the seeds above

using RobustnessRegression = DebuggerFixture;

// Seed 205: the step at FFFFh stops at the PC limit after its write has merged three lines
// into one; the run's end put the cursor below the pane, on a line past the listing.
TEST_F(RobustnessRegression, Seed205WriteThatShortensTheListingAtThePcLimit) {
    Enter(R"(
        MVI A,01H       ; LXI B, once written
        LXI HL,0FFFCH
        JMP 0FFFCH
        Org 0FFFCH
        NOP
        NOP
        NOP
        MOV M,A         ; FFFF
)");
    // Taken before the run, to measure how far the listing shrinks.
    const uint32_t linesBefore = Debugger.Listing.LastLine();
    // Finish drives the run to its end.
    const TReply stop = Finish(Debugger.Run());
    ASSERT_EQ(Debugger.LastStopReason(), TStopReason::stPcLimit);
    EXPECT_EQ(stop.Message->Text, texts::PcLimit);
    const TListing& l = Debugger.Listing;
    // MOV M,A at FFFFh writes 01h to FFFCh, so the three one-byte lines there merge into one
    // three-byte line and LastLine drops by two.
    EXPECT_EQ(l.LastLine(), linesBefore - 2);
    // FFFCh now reads 01h 00h 00h, decoded as LXI BC,0000; PC's line at FFFFh follows it.
    EXPECT_STREQ(l.Line(l.LastLine() - 1).Mnemonic, "LXI BC,0000");
    // The line of PC (FFFFh) is the last line, and the cursor is on it inside the pane.
    EXPECT_EQ(l.CurrentLine, l.LastLine());
    // Row 15 is the bottom of the 16-row pane.
    EXPECT_EQ(Debugger.View.CursorRow, 15u);
    EXPECT_EQ(Debugger.CursorLine(), l.LastLine());
    // The pointer marks the row of PC.
    EXPECT_TRUE(Debugger.CodePane()[15].Pointer);
}

// Seed 9: Follow from the end of the listing, an edit of the followed line that pushes two
// lines out of memory, then Caller restored a top line past LastLine - 15.
TEST_F(RobustnessRegression, Seed9CallerAfterAnEditShortenedTheListing) {
    Enter("  NOP\n  Org 0FFFBH\n  CALL 2000H\n"); // two NOP lines after it
    Debugger.KeyDown(Key(TKey::kyEnd));
    TListing& l = Debugger.Listing;
    const uint32_t lastBefore = l.LastLine();
    // Places the cursor row on the CALL line at FFFBh.
    Debugger.View.CursorRow = LineAt(0xFFFB) - l.TopLine;
    // The follow mark is recomputed after the row was set directly, before Follow reads it.
    Debugger.UpdateFollowMark();
    // Shift+F follows the call and records the way back.
    Debugger.KeyDown(Key(TKey::kyLetter, true, false, 'F'));
    ASSERT_EQ(Debugger.View.FollowHistory.size(), 1u);
    const TReply ask = Debugger.KeyDown(Key(TKey::kyEnter));
    ASSERT_TRUE(ask.Input);
    Debugger.Answer(*ask.Input, "010000"); // NOP becomes LXI BC: later bytes move up by two
    // Three one-byte lines become one three-byte line, so LastLine drops by two.
    ASSERT_EQ(l.LastLine(), lastBefore - 2);

    // Shift+C returns to the CALL line.
    Debugger.KeyDown(Key(TKey::kyLetter, true, false, 'C'));
    // The restored top line is clamped to the highest allowed value.
    EXPECT_EQ(l.TopLine, l.LastLine() - 15);
    // The CALL line is followed by the FFFEh and FFFFh lines, so with the pane ending at the last
    // line it sits on row 13.
    EXPECT_EQ(Debugger.View.CursorRow, 13u);
    EXPECT_LE(Debugger.CursorLine(), l.LastLine());
    EXPECT_TRUE(Debugger.View.FollowMark);
    // The bottom row still holds a line, so the pane stays filled to the end of the listing.
    EXPECT_TRUE(Debugger.CodePane()[15].Valid);
}

} // namespace
} // namespace vantrix::testing
