#include "core/assembler/textbook.h"

#include "core/assembler/expression.h"
#include "core/assembler/pass_support.h"
#include "core/assembler/statement_table.h"
#include "core/assembler/textbook_line.h"
#include "core/assembler/textbook_warnings.h"
#include "core/isa/opcode_table.h"
#include "core/text/ascii.h"
#include "core/text/source_codec.h"

#include <utility>

namespace vantrix::asmline {

using ascii::SameText;
using ascii::UpperText;

namespace {

// ---- names

// Register names cannot be labels: an operand B must always mean the register.
bool IsRegisterName(std::string_view word) {
    for (const char* r : {"A", "B", "C", "D", "E", "H", "L", "M", "SP", "PSW"})
        if (SameText(word, r)) return true;
    return false;
}

bool IsOperatorName(std::string_view word) {
    if (word.size() < 2 || word.size() > 4) return false;
    static constexpr std::string_view Operators[] = {"MOD", "HIGH", "LOW", "AND", "OR",
                                                     "XOR", "NOT",  "SHL", "SHR", "EQ",
                                                     "NE",  "LT",   "LE",  "GT",  "GE"};
    for (std::string_view op : Operators)
        if (SameText(word, op)) return true;
    return false;
}

// Longer names are refused; the default dialect keeps its 13 characters.
constexpr std::size_t MaxTextbookNameLength = 31;

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// A constant whose definition has an error keeps this in place of its expression's index:
// its uses are not reported again. So does a label whose name was refused for its length.
constexpr int32_t DefinitionFailed = -2;

// Pass 1: one name the line defines.
void DefineName(TAssemblerState& state, uint32_t n, std::string_view name, bool constant) {
    if (name.empty()) {
        WriteError(state, n, "Label name missing before ':'");
        return;
    }
    if (text::CountCharacters(name) > MaxTextbookNameLength) {
        WriteError(state, n,
                   "Label " + Quoted(name) + " is longer than " +
                       std::to_string(MaxTextbookNameLength) + " characters: shorten it");
        if (!state.LabelTable.FindLabel(name)) {
            state.LabelTable.Append(name);
            state.LabelTable[state.LabelTable.size() - 1].Deferred = DefinitionFailed;
        }
        return;
    }
    if (IsRegisterName(name)) {
        WriteError(state, n, Quoted(name) + " is a register name: choose another label name");
        return;
    }
    if (IsOperatorName(name)) {
        WriteError(state, n, Quoted(name) + " is an operator: choose another label name");
        return;
    }
    if (!IsTextbookName(name)) {
        WriteError(state, n,
                   Quoted(name) +
                       " is not a valid label name: start with a letter and use letters, digits "
                       "and _");
        return;
    }
    if (state.LabelTable.FindLabel(name))
        WriteError(state, n, "Label " + Quoted(name) + " is defined twice: rename one of them");
    state.LabelTable.Append(name);
    if (constant) state.LabelTable[state.LabelTable.size() - 1].IsConstant = true;
}

bool HasError(const TLabelEntry& e) {
    return e.Deferred == DefinitionFailed;
}

// A name gets its value: constants found still open because of it are worked out again.
void MarkKnown(TAssemblerState& state, uint32_t row) {
    TLabelEntry& e = state.LabelTable[row];
    e.Known = true;
    if (e.ReadEarly) ++state.ResolveRound;
    e.ReadEarly = false;
}

// What an expression's names stand for while the passes run. A constant defined through
// names further down is worked out when it is read: with a stack of its own rather than
// recursion, and with each outcome kept for the round, so that a long or branching chain
// of constants costs linear time and no depth of the machine's stack.
class TTableResolver final : public TSymbolResolver {
public:
    explicit TTableResolver(TAssemblerState& state) : State_(state) {}

    TSymbolValue Resolve(std::string_view name) override {
        const auto row = State_.LabelTable.FindLabel(name);
        if (!row) return {};
        if (NeedsWork(*row)) WorkOut(*row);
        return Look(*row);
    }

    void WorkOutRow(uint32_t row) {
        if (NeedsWork(row)) WorkOut(row);
    }

    // Starts a round: what was found open is worked out once more.
    void NewRound() { ++State_.ResolveRound; }

    // Reads the constant's expression with every name as the table has it now; the
    // constants still to be worked out are collected in needs (read as pending), the
    // constants still open that it reads in reads.
    TExpressionResult Step(uint32_t row, std::vector<uint32_t>* needs,
                           std::vector<uint32_t>* reads = nullptr) {
        TStepResolver step(*this, needs, reads);
        const TDeferredExpression& d =
            State_.Deferred[std::size_t(State_.LabelTable[row].Deferred)];
        return EvaluateExpression(d.Text, d.LocationCounter, step);
    }

private:
    class TStepResolver final : public TSymbolResolver {
    public:
        TStepResolver(TTableResolver& owner, std::vector<uint32_t>* needs,
                      std::vector<uint32_t>* reads)
            : Owner_(owner), Needs_(needs), Reads_(reads) {}
        TSymbolValue Resolve(std::string_view name) override {
            const auto row = Owner_.State_.LabelTable.FindLabel(name);
            if (!row) return {};
            if (Needs_ && Owner_.NeedsWork(*row)) {
                Needs_->push_back(*row);
                return {TSymbolValue::svPending, 0};
            }
            const TLabelEntry& e = Owner_.State_.LabelTable[*row];
            if (Reads_ && e.Deferred >= 0 && !e.Known) Reads_->push_back(*row);
            return Owner_.Look(*row);
        }

    private:
        TTableResolver& Owner_;
        std::vector<uint32_t>* Needs_;
        std::vector<uint32_t>* Reads_;
    };

    TAssemblerState& State_;

    bool NeedsWork(uint32_t row) const {
        const TLabelEntry& e = State_.LabelTable[row];
        return e.Deferred >= 0 && !e.Known && !e.Resolving && e.OpenInRound != State_.ResolveRound;
    }

    // The row as the table has it, nothing worked out.
    TSymbolValue Look(uint32_t row) {
        TLabelEntry& e = State_.LabelTable[row];
        if (e.Known) return {TSymbolValue::svKnown, e.IsConstant ? e.Value : int32_t(e.Address)};
        if (HasError(e)) return {TSymbolValue::svFailed, 0};
        // A label or constant whose line pass 2 has not reached: when it gets its value,
        // what was found open through it is worked out again.
        if (e.Deferred < 0) e.ReadEarly = true;
        return {TSymbolValue::svPending, 0};
    }

    void WorkOut(uint32_t root) {
        std::vector<uint32_t> stack{root}, needs;
        while (!stack.empty()) {
            const uint32_t row = stack.back();
            TLabelEntry& e = State_.LabelTable[row];
            if (!e.Resolving && !NeedsWork(row)) { // worked out, or a second copy of a need
                stack.pop_back();
                continue;
            }
            e.Resolving = true;
            needs.clear();
            const TExpressionResult r = Step(row, &needs);
            if (!needs.empty()) {
                stack.insert(stack.end(), needs.rbegin(), needs.rend());
                continue;
            }
            e.Resolving = false;
            stack.pop_back();
            if (r.Status == TExpressionResult::esValue && WordRangeError(r.Value).empty()) {
                const uint32_t line = State_.Deferred[std::size_t(e.Deferred)].Line;
                e.Value = int32_t(r.Value);
                e.Address = uint16_t(r.Value);
                e.Deferred = -1;
                MarkKnown(State_, row);
                if (line > 0 && line <= State_.LinePlacements.size())
                    State_.LinePlacements[line - 1].Address = e.Address;
            } else {
                e.OpenInRound = State_.ResolveRound;
            }
        }
    }
};

// Pass 1 reads constants whose value needs nothing further down, so that Org and DS can
// use them wherever they are defined. Nothing is reported here; pass 2 reads them again.
class TPass1Resolver final : public TSymbolResolver {
public:
    explicit TPass1Resolver(const TAssemblerState& state) : State_(state) {}
    TSymbolValue Resolve(std::string_view name) override {
        const auto row = State_.LabelTable.FindLabel(name);
        if (!row) return {TSymbolValue::svPending, 0};
        const TLabelEntry& e = State_.LabelTable[*row];
        if (e.IsConstant && e.Known) return {TSymbolValue::svKnown, e.Value};
        return {TSymbolValue::svPending, 0};
    }

private:
    const TAssemblerState& State_;
};

// ---- operands

const char* ExampleOperand(TOperandKind kind, bool second) {
    switch (kind) {
    case TOperandKind::okRegister: return second ? "M" : "A";
    case TOperandKind::okPair: return "H";
    case TOperandKind::okPairOrPsw: return "B";
    case TOperandKind::okPointerPair: return "D";
    case TOperandKind::okByte: return "05H";
    case TOperandKind::okWord: return "2050H";
    case TOperandKind::okRestart: return "1";
    case TOperandKind::okNone: break;
    }
    return "";
}

std::string OperandCountError(const TInstructionSpec& instruction) {
    const std::string name = instruction.Mnemonic;
    const int count = instruction.OperandCount();
    if (count == 0) return Quoted(name) + " takes no operand";
    std::string example = name + " " + ExampleOperand(instruction.First, false);
    if (count == 2) example += std::string(",") + ExampleOperand(instruction.Second, true);
    return Quoted(name) + (count == 1 ? " takes one operand" : " takes two operands") +
           ", for example " + example;
}

// A register pair operand as the opcode table spells it ("BC"), or empty when refused.
std::string PairName(std::string_view operand, TOperandKind kind) {
    const std::string w = UpperText(operand);
    if (w == "B" || w == "BC") return "BC";
    if (w == "D" || w == "DE") return "DE";
    if (kind == TOperandKind::okPointerPair) return {};
    if (w == "H" || w == "HL") return "HL";
    if (w == "SP" && kind == TOperandKind::okPair) return "SP";
    if (w == "PSW" && kind == TOperandKind::okPairOrPsw) return "PSW";
    return {};
}

std::string PairError(std::string_view operand, TOperandKind kind) {
    const std::string given = Quoted(operand);
    switch (kind) {
    case TOperandKind::okPairOrPsw: return "Register pair expected (B, D, H or PSW), not " + given;
    case TOperandKind::okPointerPair: return "Register pair B or D expected, not " + given;
    default: return "Register pair expected (B, D, H or SP), not " + given;
    }
}

// The value of a number operand, or the message. Pending values are fixed up after pass 2.
struct TOperandValue {
    int64_t Value = 0;
    bool Pending = false;
    bool SingleName = false;
    std::string PendingName;
    std::string FailedName; // refused: this name's definition has an error
};

bool ReadValue(TAssemblerState& state, uint32_t n, std::string_view operand, TOperandValue& out) {
    if (IsRegisterName(operand)) {
        WriteError(state, n, "Number or label expected, not the register " + Quoted(operand));
        return false;
    }
    TTableResolver symbols(state);
    const TExpressionResult r = EvaluateExpression(operand, state.LocationCounter, symbols);
    if (r.Status == TExpressionResult::esError) {
        WriteError(state, n, r.Error);
        return false;
    }
    // A constant whose definition has an error: its own line says so.
    if (r.Status == TExpressionResult::esFailed) {
        state.CompileOK = false;
        out.FailedName = r.PendingName;
        return false;
    }
    out.Value = r.Value;
    out.Pending = r.Status == TExpressionResult::esPending;
    out.SingleName = r.SingleName;
    out.PendingName = r.PendingName;
    return true;
}

// A value that must be known at its own line (Org, DS, counts of the fills, RST).
bool ReadKnownValue(TAssemblerState& state, uint32_t n, std::string_view operand,
                    const char* directive, int64_t& value) {
    TOperandValue v;
    if (!ReadValue(state, n, operand, v)) return false;
    if (v.Pending) {
        WriteError(state, n,
                   (v.PendingName == "$" ? std::string("$") : Quoted(v.PendingName)) +
                       " is defined further down: " + directive + " needs a value known here");
        return false;
    }
    value = v.Value;
    return true;
}

bool ReadAddress(TAssemblerState& state, uint32_t n, std::string_view operand,
                 const char* directive, uint16_t& address) {
    int64_t v = 0;
    if (!ReadKnownValue(state, n, operand, directive, v)) return false;
    if (v < 0 || v > 0xFFFF) {
        WriteError(state, n, "Address must be from 0 to 0FFFFH, not " + std::to_string(v));
        return false;
    }
    address = uint16_t(v);
    return true;
}

// The fix-up of a value not known yet: the label itself for a plain name in a word, else
// its expression, worked out after pass 2.
TFixup PendingFixup(TAssemblerState& state, uint32_t n, std::string_view operand,
                    const TOperandValue& v, uint8_t width, uint32_t locationCounter) {
    TFixup f;
    f.Width = width;
    if (width == 2 && v.SingleName) {
        if (const auto row = state.LabelTable.FindLabel(TrimBlanks(operand))) {
            f.LabelIndex = *row;
            return f;
        }
    }
    f.Expression = int32_t(state.Deferred.size());
    state.Deferred.push_back({std::string(operand), n, locationCounter});
    return f;
}

// ---- directives

// A quoted text that is a whole Db item: its characters, one byte each, a backslash
// among them too ('C:\DOS'). A backslash and one character alone ('\n') is that character.
bool IsWholeString(std::string_view item) {
    if (item.size() < 2 || (item.front() != '\'' && item.front() != '"') ||
        item.back() != item.front())
        return false;
    if (item.size() == 4 && EscapedCharacter(item) >= 0) return false;
    const char quote = item.front();
    for (std::size_t i = 1; i + 1 < item.size(); ++i) {
        if (item[i] != quote) continue;
        if (i + 2 < item.size() && item[i + 1] == quote)
            ++i;
        else
            return false; // closes before the end: an expression such as 'a'+1
    }
    return true;
}

bool CheckItems(TAssemblerState& state, uint32_t n, const TTextbookLine& line, const char* usage) {
    if (line.Operands.empty()) {
        WriteError(state, n, usage);
        return false;
    }
    for (std::size_t i = 0; i < line.Operands.size(); ++i) {
        if (!line.Operands[i].empty()) continue;
        WriteError(state, n,
                   i + 1 == line.Operands.size() ? "Value missing after the last comma"
                                                 : "Value missing between two commas");
        return false;
    }
    return true;
}

struct TPendingItem {
    uint32_t Offset;
    TFixup Fixup;
};

// DB and DW: every item is read first; the bytes are placed only when all are good.
void DataDirective(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
                   uint32_t n, bool words) {
    if (!CheckItems(state, n, line,
                    words ? "DW takes one or more values, for example DW 2050H,LOOP"
                          : "DB takes one or more values, for example DB 05H,'A'"))
        return;
    const uint32_t start = state.LocationCounter;
    std::string bytes;
    std::vector<TPendingItem> pending;
    bool ok = true;
    for (std::string_view item : line.Operands) {
        if (!words && IsWholeString(item)) {
            std::string chars;
            for (std::size_t i = 1; i + 1 < item.size(); ++i) {
                chars += item[i];
                if (item[i] == item.front()) ++i;
            }
            if (!text::Utf8ToLatin1Codes(chars, bytes)) {
                WriteError(state, n, NotLatin1Message);
                ok = false;
            }
            continue;
        }
        TOperandValue v;
        if (!ReadValue(state, n, item, v)) {
            ok = false;
            continue;
        }
        const uint8_t width = words ? 2 : 1;
        if (v.Pending) {
            pending.push_back(
                {uint32_t(bytes.size()), PendingFixup(state, n, item, v, width, start)});
        } else if (const std::string range =
                       words ? WordRangeError(v.Value) : ByteRangeError(v.Value);
                   !range.empty()) {
            WriteError(state, n, range);
            ok = false;
            continue;
        }
        bytes += char(uint8_t(v.Value));
        if (words) bytes += char(uint8_t(v.Value >> 8));
    }
    if (!ok) return;
    PlaceData(state, machine, n, bytes);
    for (TPendingItem& p : pending) {
        // Only items whose bytes were all placed before an overflow are fixed up.
        if (start + p.Offset + p.Fixup.Width > state.LocationCounter) continue;
        p.Fixup.OperandAddress = uint16_t(start + p.Offset);
        state.Fixups.push_back(p.Fixup);
    }
}

void FillDirective(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
                   uint32_t n, bool stepped) {
    const char* usage =
        stepped ? "FillByteStep takes a count, a start, a step and 'Up' or 'Down', for example "
                  "FillByteStep 10,0,1,'Up'"
                : "FillByte takes a count and a value, for example FillByte 10,0FFH";
    if (line.Operands.size() != (stepped ? 4u : 2u)) {
        WriteError(state, n, usage);
        return;
    }
    if (!CheckItems(state, n, line, usage)) return;
    const char* name = stepped ? "FillByteStep" : "FillByte";
    int64_t count = 0, start = 0, step = 0;
    if (!ReadKnownValue(state, n, line.Operands[0], name, count)) return;
    if (count < 0 || count > 0xFFFF) {
        WriteError(state, n,
                   std::string(name) + " count must be from 0 to 65535, not " +
                       std::to_string(count));
        return;
    }
    if (!ReadKnownValue(state, n, line.Operands[1], name, start)) return;
    if (const std::string range = ByteRangeError(start); !range.empty()) {
        WriteError(state, n, range);
        return;
    }
    bool up = true;
    if (stepped) {
        if (!ReadKnownValue(state, n, line.Operands[2], name, step)) return;
        if (const std::string range = ByteRangeError(step); !range.empty()) {
            WriteError(state, n, range);
            return;
        }
        std::string_view direction = line.Operands[3];
        if (IsWholeString(direction)) direction = direction.substr(1, direction.size() - 2);
        if (SameText(direction, "Up")) {
            up = true;
        } else if (SameText(direction, "Down")) {
            up = false;
        } else {
            WriteError(state, n, "Direction must be 'Up' or 'Down', not " + Quoted(direction));
            return;
        }
    }
    if (!StartFill(state, n, {}, int32_t(count))) return;
    if (stepped) {
        FillStepped(state, machine, int32_t(count), uint8_t(start), uint8_t(step), up);
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        machine.Memory[state.LocationCounter++] = uint8_t(start);
}

void EquDirective(TAssemblerState& state, const TTextbookLine& line, uint32_t n) {
    const std::string_view name = !line.Name.empty()     ? line.Name
                                  : !line.Labels.empty() ? line.Labels.back()
                                                         : std::string_view();
    if (name.empty()) {
        WriteError(state, n, "EQU needs a name, for example PORTA EQU 21H");
        return;
    }
    const auto row = state.LabelTable.FindLabel(name);
    // The uses of a constant whose line has an error are not reported again.
    auto failed = [&] {
        if (row && !state.LabelTable[*row].Known)
            state.LabelTable[*row].Deferred = DefinitionFailed;
    };
    if (line.Operands.size() != 1 || line.Operands[0].empty()) {
        failed();
        WriteError(state, n, "EQU takes one value, for example PORTA EQU 21H");
        return;
    }
    if (!row) return; // pass 1 refused the name and said why
    TLabelEntry& e = state.LabelTable[*row];
    TOperandValue v;
    if (!ReadValue(state, n, line.Operands[0], v)) {
        failed();
        if (!v.FailedName.empty())
            WriteError(state, n,
                       "Constant " + Quoted(name) + " depends on " + Quoted(v.FailedName) +
                           ", which has an error");
        return;
    }
    TLinePlacement& placement = state.LinePlacements[n - 1];
    placement.Kind = TLinePlacement::lpValue;
    ++state.LinesCompiled;
    if (v.Pending) {
        e.Known = false;
        e.Deferred = int32_t(state.Deferred.size());
        state.Deferred.push_back({std::string(line.Operands[0]), n, state.LocationCounter});
        return;
    }
    if (const std::string range = WordRangeError(v.Value); !range.empty()) {
        failed();
        WriteError(state, n, range);
        return;
    }
    e.Value = int32_t(v.Value);
    e.Address = uint16_t(v.Value);
    MarkKnown(state, *row);
    placement.Address = e.Address;
}

void Directive(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
               uint32_t n, const TDirectiveSpec& directive) {
    const std::size_t count = line.Operands.size();
    switch (directive.Id) {
    case TDirectiveId::diOrg:
    case TDirectiveId::diKickOff: {
        const bool org = directive.Id == TDirectiveId::diOrg;
        if (count != 1 || line.Operands[0].empty()) {
            WriteError(state, n,
                       org ? "ORG takes one address, for example ORG 2000H"
                           : "KickOff takes one address, for example KickOff 2000H");
            return;
        }
        uint16_t address = 0;
        if (!ReadAddress(state, n, line.Operands[0], org ? "ORG" : "KickOff", address)) return;
        WarnDecimalAddress(state, n, line.Operands[0]);
        if (org)
            SetOrigin(state, address);
        else if (!SetKickOff(state, machine, n, address))
            return;
        ++state.LinesCompiled;
        return;
    }
    case TDirectiveId::diDb: DataDirective(state, machine, line, n, false); return;
    case TDirectiveId::diDw: DataDirective(state, machine, line, n, true); return;
    case TDirectiveId::diDs: {
        if (count != 1 || line.Operands[0].empty()) {
            WriteError(state, n, "DS takes one count, for example DS 10");
            return;
        }
        int64_t size = 0;
        if (!ReadKnownValue(state, n, line.Operands[0], "DS", size)) return;
        if (size < 0 || size > 0xFFFF) {
            WriteError(state, n, "DS count must be from 0 to 65535, not " + std::to_string(size));
            return;
        }
        if (state.LocationCounter + uint32_t(size) > 0x10000) {
            Overflow(state, n);
            return;
        }
        // Reserved bytes are not part of the program: the next bytes start a new region.
        state.LinePlacements[n - 1] = {TLinePlacement::lpReserved, state.LocationCounter,
                                       uint32_t(size)};
        SetOrigin(state, state.LocationCounter + uint32_t(size));
        ++state.LinesCompiled;
        return;
    }
    case TDirectiveId::diEqu: EquDirective(state, line, n); return;
    case TDirectiveId::diEnd: {
        if (count > 1 || (count == 1 && line.Operands[0].empty())) {
            WriteError(state, n, "END takes at most a start address, for example END START");
            return;
        }
        if (count == 1) {
            uint16_t address = 0;
            if (!ReadAddress(state, n, line.Operands[0], "END", address)) return;
            WarnDecimalAddress(state, n, line.Operands[0]);
            machine.KickOffAddress = address;
            state.KickOffSeen = true;
        }
        state.EndSeen = true;
        ++state.LinesCompiled;
        return;
    }
    case TDirectiveId::diFillByte: FillDirective(state, machine, line, n, false); return;
    case TDirectiveId::diFillByteStep: FillDirective(state, machine, line, n, true); return;
    }
}

// ---- instructions

void Instruction(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
                 uint32_t n, int previous) {
    const std::string mnemonic = UpperText(line.Mnemonic);
    const TInstructionSpec* instruction = FindInstruction(mnemonic);
    if (!instruction) {
        // LOOP MOV A,B: a label written without its colon.
        const std::string_view next =
            line.Operands.empty()
                ? std::string_view()
                : line.Operands[0].substr(0, line.Operands[0].find_first_of(" \t"));
        if (!next.empty() && IsTextbookName(line.Mnemonic) && !IsRegisterName(line.Mnemonic) &&
            !IsOperatorName(line.Mnemonic) &&
            (FindInstruction(UpperText(next)) || FindDirective(next, TDialect::dlIntel)))
            WriteError(state, n,
                       "Unknown instruction " + Quoted(line.Mnemonic) +
                           ": a label needs a colon, write " + std::string(line.Mnemonic) + ":");
        else
            WriteError(state, n, "Unknown instruction " + Quoted(line.Mnemonic));
        return;
    }
    const int count = instruction->OperandCount();
    bool emptyOperand = false;
    for (std::string_view op : line.Operands)
        emptyOperand = emptyOperand || op.empty();
    if (int(line.Operands.size()) != count || emptyOperand) {
        WriteError(state, n, OperandCountError(*instruction));
        return;
    }

    std::string pattern = mnemonic;
    TOperandValue value;
    uint8_t valueWidth = 0;
    std::string_view valueText;
    const TOperandKind kinds[2] = {instruction->First, instruction->Second};
    for (int i = 0; i < count; ++i) {
        const std::string_view op = line.Operands[std::size_t(i)];
        pattern += i == 0 ? ' ' : ',';
        switch (kinds[i]) {
        case TOperandKind::okRegister: {
            const std::string r = UpperText(op);
            if (r.size() != 1 ||
                std::string_view("ABCDEHLM").find(r[0]) == std::string_view::npos) {
                WriteError(state, n,
                           "Register expected (A, B, C, D, E, H, L or M), not " + Quoted(op));
                return;
            }
            pattern += r;
            break;
        }
        case TOperandKind::okPair:
        case TOperandKind::okPairOrPsw:
        case TOperandKind::okPointerPair: {
            const std::string pair = PairName(op, kinds[i]);
            if (pair.empty()) {
                WriteError(state, n, PairError(op, kinds[i]));
                return;
            }
            pattern += pair;
            break;
        }
        case TOperandKind::okByte:
        case TOperandKind::okWord: {
            if (!ReadValue(state, n, op, value)) return;
            valueWidth = kinds[i] == TOperandKind::okByte ? 1 : 2;
            valueText = op;
            if (!value.Pending) {
                const std::string range =
                    valueWidth == 1 ? ByteRangeError(value.Value) : WordRangeError(value.Value);
                if (!range.empty()) {
                    WriteError(state, n, range);
                    return;
                }
            }
            pattern += 'N';
            break;
        }
        case TOperandKind::okRestart: {
            int64_t v = 0;
            if (!ReadKnownValue(state, n, op, "RST", v)) return;
            if (v < 0 || v > 7) {
                WriteError(state, n, "RST takes a number from 0 to 7, not " + std::to_string(v));
                return;
            }
            pattern += char('0' + v);
            break;
        }
        case TOperandKind::okNone: break;
        }
    }
    if (pattern == "MOV M,M") {
        WriteError(state, n, "MOV M,M does not exist (its code is HLT)");
        return;
    }
    const auto row = FindOpcodeByPattern(pattern);
    if (!row) { // every accepted pattern is a row; kept as the default dialect reports it
        WriteError(state, n, "Unknown instruction " + Quoted(pattern));
        return;
    }
    // Word operands are addresses (LXI's mostly too).
    if (valueWidth == 2) WarnDecimalAddress(state, n, valueText);
    WarnDaaAfterSubtraction(state, n, previous, OpcodeByte(*row));
    state.PreviousOpcode = OpcodeByte(*row);
    if (value.Pending && n != 0) {
        const TFixup fixup =
            PendingFixup(state, n, valueText, value, valueWidth, state.LocationCounter);
        PlaceInstruction(state, machine, n, *row, 0, &fixup);
        return;
    }
    PlaceInstruction(state, machine, n, *row, value.Pending ? 0 : uint16_t(value.Value), nullptr);
}

// "# ORG 2000": one message for the line, in place of what each part of it would say.
std::string ForeignDirectiveMessage(std::string_view word) {
    if (word.empty()) return "'#' is another simulator's syntax, not textbook 8085: remove it";
    const std::string w = UpperText(word);
    return "'# " + w + "' is another simulator's syntax, not textbook 8085: write " + w +
           " without '#', and hexadecimal numbers with H (2000H)";
}

// The directive or instruction of a cut line (after its labels).
void Statement(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
               uint32_t n);

TTextbookLine& ScratchLine() {
    static thread_local TTextbookLine line;
    return line;
}

} // namespace

bool CollectTextbookNames(TAssemblerState& state, std::string_view text, uint32_t n) {
    if (n == 1) state.ResolveRound = 1; // a new compilation
    TTextbookLine& line = ScratchLine();
    SplitTextbookLine(text, line);
    const bool equ = !line.ForeignDirective && SameText(line.Mnemonic, "EQU");
    for (std::size_t i = 0; i < line.Labels.size(); ++i)
        DefineName(state, n, line.Labels[i],
                   equ && line.Name.empty() && i + 1 == line.Labels.size());
    if (line.ForeignDirective) return true; // pass 2 says what it is
    if (!line.Name.empty()) DefineName(state, n, line.Name, true);
    if (equ && line.Operands.size() == 1) {
        // A constant that needs nothing further down is known from here on.
        const std::string_view name = !line.Name.empty()    ? line.Name
                                      : line.Labels.empty() ? ""
                                                            : line.Labels.back();
        if (const auto row = state.LabelTable.FindLabel(name)) {
            TLabelEntry& e = state.LabelTable[*row];
            TPass1Resolver symbols(state);
            const TExpressionResult r = EvaluateExpression(line.Operands[0], 0, symbols, false);
            if (e.IsConstant && !e.Known && r.Status == TExpressionResult::esValue &&
                WordRangeError(r.Value).empty()) {
                e.Value = int32_t(r.Value);
                e.Address = uint16_t(r.Value);
                e.Known = true;
            }
        }
    }
    return !SameText(line.Mnemonic, "END");
}

void AssembleTextbookLine(TAssemblerState& state, TMachineState& machine, std::string_view text,
                          uint32_t n) {
    TTextbookLine& line = ScratchLine();
    if (!SplitTextbookLine(text, line)) {
        WriteError(state, n, line.Error);
        return;
    }
    const bool equ = !line.ForeignDirective && SameText(line.Mnemonic, "EQU");
    for (std::size_t i = 0; i < line.Labels.size(); ++i) {
        if (equ && line.Name.empty() && i + 1 == line.Labels.size()) break; // NAME: EQU ...
        const auto row = state.LabelTable.FindLabel(line.Labels[i]);
        if (row && state.LocationCounter < 0x10000 && !HasError(state.LabelTable[*row])) {
            TLabelEntry& e = state.LabelTable[*row];
            e.Address = uint16_t(state.LocationCounter);
            MarkKnown(state, *row);
        }
    }
    // The line's labels keep their places, so that their uses say nothing more.
    if (line.ForeignDirective) {
        WriteError(state, n, ForeignDirectiveMessage(line.Mnemonic));
        return;
    }
    // A "//" comment: the statement before it is assembled as usual (its labels and constants
    // keep their values), but the one message of the line is about the comment.
    if (line.ForeignComment) {
        const std::size_t before = state.Messages.size();
        Statement(state, machine, line, n);
        state.Messages.resize(before);
        WriteError(state, n,
                   "'//' comments are another simulator's syntax, not textbook 8085: start the "
                   "comment with ';'");
        return;
    }
    Statement(state, machine, line, n);
}

namespace {

void Statement(TAssemblerState& state, TMachineState& machine, const TTextbookLine& line,
               uint32_t n) {
    if (line.Mnemonic.empty()) return;
    // A DAA warning looks at the statement right before; an instruction sets it again.
    const int previous = std::exchange(state.PreviousOpcode, -1);
    if (const TDirectiveSpec* directive = FindDirective(line.Mnemonic, TDialect::dlIntel)) {
        if (n == 0) {
            state.Messages.push_back(Quoted(UpperText(line.Mnemonic)) +
                                     " is a directive: write an instruction here");
            return;
        }
        Directive(state, machine, line, n, *directive);
        return;
    }
    Instruction(state, machine, line, n, previous);
}

// After pass 2 every label is placed: a constant still open now stays open. Each gets one
// message: its own error, the constant with an error it depends on, or that it is defined
// through itself. Linear in the constants and their expressions.
void ResolveConstants(TAssemblerState& state) {
    TTableResolver symbols(state);
    symbols.NewRound();
    std::vector<uint32_t> open;
    for (uint32_t i = 0; i < state.LabelTable.size(); ++i) {
        if (state.LabelTable[i].Deferred < 0 || state.LabelTable[i].Known) continue;
        symbols.WorkOutRow(i);
        if (!state.LabelTable[i].Known && !HasError(state.LabelTable[i])) open.push_back(i);
    }
    if (open.empty()) return;

    std::vector<int32_t> indexOf(state.LabelTable.size(), -1);
    for (std::size_t k = 0; k < open.size(); ++k)
        indexOf[open[k]] = int32_t(k);
    std::vector<std::string> message(open.size());
    std::vector<std::vector<uint32_t>> dependents(open.size());
    std::vector<uint32_t> failed; // indexes into open, in the order they were found failed
    std::vector<uint32_t> reads;
    for (uint32_t k = 0; k < open.size(); ++k) {
        const TLabelEntry& e = state.LabelTable[open[k]];
        reads.clear();
        const TExpressionResult r = symbols.Step(open[k], nullptr, &reads);
        if (r.Status == TExpressionResult::esError)
            message[k] = r.Error;
        else if (r.Status == TExpressionResult::esValue)
            message[k] = WordRangeError(r.Value);
        else if (r.Status == TExpressionResult::esFailed)
            message[k] = "Constant " + Quoted(e.Name) + " depends on " + Quoted(r.PendingName) +
                         ", which has an error";
        if (!message[k].empty()) {
            failed.push_back(k);
            continue;
        }
        for (uint32_t row : reads)
            if (indexOf[row] >= 0) dependents[std::size_t(indexOf[row])].push_back(k);
    }
    // What depends on a constant with an error says so, whatever the chain's length.
    for (std::size_t f = 0; f < failed.size(); ++f) {
        const uint32_t k = failed[f];
        const TLabelEntry& e = state.LabelTable[open[k]];
        for (uint32_t d : dependents[k]) {
            if (!message[d].empty()) continue;
            message[d] = "Constant " + Quoted(state.LabelTable[open[d]].Name) + " depends on " +
                         Quoted(e.Name) + ", which has an error";
            failed.push_back(d);
        }
    }
    for (std::size_t k = 0; k < open.size(); ++k) {
        const TLabelEntry& e = state.LabelTable[open[k]];
        const uint32_t line = state.Deferred[std::size_t(e.Deferred)].Line;
        WriteError(state, line,
                   message[k].empty() ? "Constant " + Quoted(e.Name) + " is defined through itself"
                                      : message[k]);
    }
    for (std::size_t k = 0; k < open.size(); ++k)
        if (!message[k].empty()) state.LabelTable[open[k]].Deferred = DefinitionFailed;
}

bool FixupValue(TAssemblerState& state, const TFixup& fixup, uint16_t& value) {
    if (fixup.Expression < 0) {
        value = state.LabelTable[fixup.LabelIndex].Address;
        return true;
    }
    const TDeferredExpression d = state.Deferred[std::size_t(fixup.Expression)];
    TTableResolver symbols(state);
    const TExpressionResult r = EvaluateExpression(d.Text, d.LocationCounter, symbols);
    if (r.Status == TExpressionResult::esError) {
        WriteError(state, d.Line, r.Error);
        return false;
    }
    if (r.Status == TExpressionResult::esFailed) { // the constant's own line says why
        state.CompileOK = false;
        return false;
    }
    if (r.Status == TExpressionResult::esPending) {
        WriteError(state, d.Line,
                   "The value of " + Quoted(d.Text) + " cannot be worked out: " +
                       Quoted(r.PendingName) + " is defined through itself");
        return false;
    }
    const std::string range = fixup.Width == 1 ? ByteRangeError(r.Value) : WordRangeError(r.Value);
    if (!range.empty()) {
        WriteError(state, d.Line, range);
        return false;
    }
    value = uint16_t(r.Value);
    return true;
}

} // namespace

void FinishTextbookProgram(TAssemblerState& state, TMachineState& machine) {
    ResolveConstants(state);
    ApplyFixups(state, machine, FixupValue);
    if (state.CompileOK) WarnRunOffEnd(state, machine);
}

} // namespace vantrix::asmline
