// Instruction lines: operand classes, the lookup pattern, the group checks and the bytes.
#include "core/assembler/default_dialect.h"
#include "core/assembler/numbers.h"
#include "core/assembler/pass_support.h"
#include "core/assembler/statement_table.h"
#include "core/isa/opcode_table.h"
#include "core/text/ascii.h"

#include <string>
#include <unordered_map>

namespace vantrix {

using namespace asmline;

namespace {

enum class TGroup {
    grRegister,
    grImmediate,
    grPair,
    grPointerPair,
    grAddress,
    grNoOperand,
    grRestart,
    grLxi,
    grMov,
    grMvi,
    grNone,
};

// The default dialect's group of an instruction, read from the kinds of its operands in the table
// both dialects share.
TGroup GroupOf(const std::string& mnemonic) {
    const TInstructionSpec* instruction = FindInstruction(mnemonic);
    if (!instruction) return TGroup::grNone;
    switch (instruction->First) {
    case TOperandKind::okRegister:
        return instruction->Second == TOperandKind::okRegister ? TGroup::grMov
               : instruction->Second == TOperandKind::okByte   ? TGroup::grMvi
                                                               : TGroup::grRegister;
    case TOperandKind::okByte: return TGroup::grImmediate;
    case TOperandKind::okPair:
    case TOperandKind::okPairOrPsw:
        return instruction->Second == TOperandKind::okWord ? TGroup::grLxi : TGroup::grPair;
    case TOperandKind::okPointerPair: return TGroup::grPointerPair;
    case TOperandKind::okWord: return TGroup::grAddress;
    case TOperandKind::okRestart: return TGroup::grRestart;
    case TOperandKind::okNone: break;
    }
    return TGroup::grNoOperand;
}

bool IsRegister(const std::string& s) {
    return s.size() == 1 && std::string_view("ABCDEHLM").find(s[0]) != std::string_view::npos;
}

bool IsPair(const std::string& s) {
    return s == "BC" || s == "DE" || s == "HL" || s == "SP";
}

constexpr const char* OnlyOne = "This command takes only one parameter which is a";

// A number operand: messages for -1, -2, -3 by position ("First" or "Second").
bool ReadOperandNumber(TAssemblerState& state, uint32_t n, std::string_view text,
                       const char* position, int32_t& value) {
    value = state.HexNumbers && n == 0 ? ParseHexInput(text) : ParseNumber(text);
    if (value >= 0) return true;
    std::string message = position;
    if (value == nrTooBig)
        message += " parameter (as a number) is greater than a word";
    else if (value == nrEmpty)
        message += " parameter expected";
    else
        message += " parameter expected as a number";
    WriteMessage(state, n, message);
    return false;
}

// What the operands of an instruction line are.
struct TOperands {
    std::string_view FirstText, SecondText;
    std::size_t Rest = 0; // where the operands end
    int32_t Value1 = -1, Value2 = -1;
    bool FirstIsNumber = false, SecondIsNumber = false, SecondIsLabel = false;
    bool LabelFlag = false; // one of them names a label
    uint32_t LabelIndex = 0;
};

// Reads the second operand (no quoted sections there) and classifies both operands, the
// second first: a number, a label or a name. False when a number operand was malformed.
bool ReadOperands(TAssemblerState& state, uint32_t n, const TLineParts& parts, TOperands& ops) {
    const std::string_view line = parts.Line;
    bool ok = true;
    ops.Rest = parts.RestPos;
    if (parts.HasComma) {
        const std::size_t from = SkipBlanks(line, parts.RestPos);
        ops.Rest = ReadPlain(line, from);
        ops.SecondText = line.substr(from, ops.Rest - from);
    }
    ops.FirstText = parts.First.Text;

    const std::string_view second = ops.SecondText, first = ops.FirstText;
    if (!second.empty() && ascii::IsDigit(second[0])) {
        if (ReadOperandNumber(state, n, second, "Second", ops.Value2))
            ops.SecondIsNumber = true;
        else
            ok = false;
    } else if (auto row = state.LabelTable.FindLabel(second)) {
        ops.LabelFlag = ops.SecondIsLabel = true;
        ops.LabelIndex = *row;
    }
    if (!first.empty() && ascii::IsDigit(first[0])) {
        if (ReadOperandNumber(state, n, first, "First", ops.Value1))
            ops.FirstIsNumber = true;
        else
            ok = false;
    } else if (!ops.LabelFlag) {
        if (auto row = state.LabelTable.FindLabel(first)) {
            ops.LabelFlag = true;
            ops.LabelIndex = *row;
        }
    }
    return ok;
}

// After the operands only a comment may follow.
bool CheckLineTail(TAssemblerState& state, uint32_t n, std::string_view line, std::size_t rest) {
    const std::size_t tail = SkipBlanks(line, rest);
    if (tail >= line.size() || line[tail] == ';') return true;
    // Not through WriteMessage on purpose: in single-instruction mode (n = 0, the debugger's
    // code box) every other message drops its line prefix, but this one reads
    // "Line(0) : Syntax error in line", as that box has always shown it.
    state.Messages.push_back("Line(" + std::to_string(n) + ") : Syntax error in line");
    return false;
}

// The opcode table pattern the line stands for: a number or label operand becomes N.
// inByteRange tells whether a number operand fits in a byte.
std::string LookupPattern(const std::string& mnemonic, const std::string& first,
                          const std::string& second, const TOperands& ops, bool& inByteRange) {
    std::string pattern = mnemonic;
    inByteRange = true;
    if (!second.empty() && (ops.SecondIsNumber || ops.LabelFlag)) {
        pattern += ' ';
        pattern += first;
        pattern += ",N";
        inByteRange = !ops.SecondIsNumber || ops.Value2 <= 0xFF;
    } else if (ops.LabelFlag || ops.FirstIsNumber) {
        pattern += " N";
        inByteRange = !ops.FirstIsNumber || ops.Value1 <= 0xFF;
    } else {
        if (!first.empty()) pattern += ' ' + first;
        if (!second.empty()) pattern += ',' + second;
    }
    return pattern;
}

// The operand rules of the mnemonic's group: the message of the first rule broken, or
// nullptr. RST n sets its own pattern.
const char* GroupError(const std::string& mnemonic, const std::string& first,
                       const std::string& second, const TOperands& ops, bool inByteRange,
                       std::string& pattern) {
    const bool hasFirst = !first.empty(), hasSecond = !second.empty();
    switch (GroupOf(mnemonic)) {
    case TGroup::grRegister:
        if (hasSecond) return "This command takes only one parameter which is a Register";
        if (!IsRegister(first)) return "Register expected as first parameter";
        return nullptr;
    case TGroup::grImmediate:
        if (hasSecond) return "This command takes only one parameter which is a Number < 256";
        if (!ops.FirstIsNumber) return "Number expected as first parameter";
        if (!inByteRange) return "The parameter must be in the byte-range (<256)";
        return nullptr;
    case TGroup::grPair:
        if (hasSecond) return "This command takes only one parameter which is a Register Pair";
        if (!IsPair(first) && !(first == "PSW" && (mnemonic == "PUSH" || mnemonic == "POP")))
            return "Register Pair expected as first parameter";
        return nullptr;
    case TGroup::grPointerPair:
        if (hasSecond) return "This command takes only one parameter which is a Register Pair";
        if (first != "BC" && first != "DE")
            return "BC or DE Register Pair expected as first parameter";
        return nullptr;
    case TGroup::grAddress:
        if (hasSecond) return "This command takes only one parameter which is a Number < 65536";
        if (!ops.FirstIsNumber && !ops.LabelFlag)
            return "Number expected as first parameter  (or a label)";
        return nullptr;
    case TGroup::grNoOperand:
        if (hasFirst || hasSecond) return "This command takes NO parameter";
        return nullptr;
    case TGroup::grRestart:
        if (first.size() != 1 || first[0] < '0' || first[0] > '7' || hasSecond)
            return "Not a command";
        pattern = "RST " + first;
        return nullptr;
    case TGroup::grLxi:
        if (!IsPair(first)) return "Register Pair expected as first parameter";
        if (!ops.SecondIsNumber && !ops.SecondIsLabel)
            return "Number expected as second parameter  (or a label)";
        return nullptr;
    case TGroup::grMov:
        if (!IsRegister(first)) return "Register expected as first parameter";
        if (!IsRegister(second)) return "Register expected as second parameter";
        return nullptr;
    case TGroup::grMvi:
        if (!IsRegister(first)) return "Register expected as first parameter";
        if (!ops.SecondIsNumber) return "Number expected as second parameter";
        if (!inByteRange) return "The parameter must be in the byte-range (<256)";
        return nullptr;
    case TGroup::grNone: return "Not a command";
    }
    return nullptr;
}

// A pattern that passed the group rules but has no row: the internal-error box.
void NoOpcodeRow(TAssemblerState& state, uint32_t n) {
    if (state.MessageBoxHook)
        state.MessageBoxHook(TMessage{InternalErrorBoxText, TMessageKind::mkError, true});
    state.CompileOK = false;
    if (n == 0)
        state.Messages.emplace_back("Not a command");
    else
        state.Messages.push_back("Line(" + std::to_string(n) + ") FATAL ERROR : Not a command");
}

// The opcode of the row and its operand bytes; a label operand leaves a fix-up.
void PlaceOperands(TAssemblerState& state, TMachineState& machine, uint32_t n, std::size_t row,
                   const TOperands& ops) {
    uint16_t value = 0;
    if (ops.SecondIsNumber)
        value = uint16_t(ops.Value2);
    else if (ops.FirstIsNumber)
        value = uint16_t(ops.Value1);
    // A label operand: its address is written after pass 2.
    TFixup fixup;
    fixup.LabelIndex = ops.LabelIndex;
    const bool labelOperand = !ops.SecondIsNumber && !ops.FirstIsNumber;
    PlaceInstruction(state, machine, n, row, value, labelOperand ? &fixup : nullptr);
}

} // namespace

namespace asmline {

void AssembleInstruction(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                         uint32_t n) {
    TOperands ops;
    bool lineOK = ReadOperands(state, n, parts, ops) && parts.LineOK;
    lineOK = CheckLineTail(state, n, parts.Line, ops.Rest) && lineOK;
    if (!lineOK) {
        state.CompileOK = false;
        return;
    }

    const std::string mnemonic = ascii::UpperText(parts.Mnemonic);
    const std::string first = ascii::UpperText(ops.FirstText);
    const std::string second = ascii::UpperText(ops.SecondText);
    bool inByteRange = true;
    std::string pattern = LookupPattern(mnemonic, first, second, ops, inByteRange);
    if (const char* error = GroupError(mnemonic, first, second, ops, inByteRange, pattern)) {
        WriteError(state, n, error);
        return;
    }

    const auto row = FindOpcodeByPattern(pattern);
    if (!row) {
        NoOpcodeRow(state, n);
        return;
    }
    PlaceOperands(state, machine, n, *row, ops);
}

} // namespace asmline

} // namespace vantrix
