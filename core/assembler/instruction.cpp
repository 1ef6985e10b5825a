// Instruction lines: operand classes, the lookup pattern, the group checks and the bytes.
#include "assembler/assembler.h"
#include "assembler/line_reader.h"
#include "assembler/numbers.h"
#include "assembler/opcode_table.h"
#include "core/assembler/statement_table.h"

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

// The specified group of an instruction, read from the kinds of its operands.
TGroup GroupOf(const TInstructionSpec* spec) {
    if (!spec) return TGroup::grNone;
    switch (spec->First) {
    case TOperandKind::okRegister:
        return spec->Second == TOperandKind::okRegister ? TGroup::grMov
               : spec->Second == TOperandKind::okByte   ? TGroup::grMvi
                                                        : TGroup::grRegister;
    case TOperandKind::okByte: return TGroup::grImmediate;
    case TOperandKind::okPair:
    case TOperandKind::okPairOrPsw:
        return spec->Second == TOperandKind::okWord ? TGroup::grLxi : TGroup::grPair;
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

} // namespace

namespace asmline {

void AssembleInstruction(TAssemblerState& state, TMachineState& machine, const TLineParts& parts,
                         uint32_t n) {
    const std::string_view line = parts.Line;
    bool lineOK = parts.LineOK;

    // Second operand: no quoted sections here.
    std::string_view secondText;
    std::size_t rest = parts.RestPos;
    if (parts.HasComma) {
        const std::size_t from = SkipBlanks(line, parts.RestPos);
        rest = ReadPlain(line, from);
        secondText = line.substr(from, rest - from);
    }
    const std::string& firstText = parts.First.Text;

    // Operand classes, second operand first.
    int32_t value1 = -1, value2 = -1;
    bool firstIsNumber = false, secondIsNumber = false, secondIsLabel = false;
    bool labelFlag = false;
    uint32_t labelIndex = 0;
    if (!secondText.empty() && IsDigit(secondText[0])) {
        if (ReadOperandNumber(state, n, secondText, "Second", value2))
            secondIsNumber = true;
        else
            lineOK = false;
    } else if (auto row = state.LabelTable.FindLabel(secondText)) {
        labelFlag = secondIsLabel = true;
        labelIndex = *row;
    }
    if (!firstText.empty() && IsDigit(firstText[0])) {
        if (ReadOperandNumber(state, n, firstText, "First", value1))
            firstIsNumber = true;
        else
            lineOK = false;
    } else if (!labelFlag) {
        if (auto row = state.LabelTable.FindLabel(firstText)) {
            labelFlag = true;
            labelIndex = *row;
        }
    }

    // Rest of the line: only a comment may follow.
    const std::size_t tail = SkipBlanks(line, rest);
    if (tail < line.size() && line[tail] != ';') {
        state.Messages.push_back("Line(" + std::to_string(n) + ") : Syntax error in line");
        lineOK = false;
    }
    if (!lineOK) {
        state.CompileOK = false;
        return;
    }

    const std::string mnemonic = AsciiUpper(parts.Mnemonic);
    const std::string first = AsciiUpper(firstText);
    const std::string second = AsciiUpper(secondText);
    const bool hasFirst = !first.empty(), hasSecond = !second.empty();

    // The lookup pattern.
    std::string pattern = mnemonic;
    bool inByteRange = true;
    if (hasSecond && (secondIsNumber || labelFlag)) {
        pattern += ' ';
        pattern += first;
        pattern += ",N";
        inByteRange = !secondIsNumber || value2 <= 0xFF;
    } else if (labelFlag || firstIsNumber) {
        pattern += " N";
        inByteRange = !firstIsNumber || value1 <= 0xFF;
    } else {
        if (hasFirst) pattern += ' ' + first;
        if (hasSecond) pattern += ',' + second;
    }

    // Group check.
    const char* error = nullptr;
    const TInstructionSpec* spec = FindInstruction(mnemonic);
    switch (GroupOf(spec)) {
    case TGroup::grRegister:
        if (hasSecond)
            error = "This command takes only one parameter which is a Register";
        else if (!IsRegister(first))
            error = "Register expected as first parameter";
        break;
    case TGroup::grImmediate:
        if (hasSecond)
            error = "This command takes only one parameter which is a Number < 256";
        else if (!firstIsNumber)
            error = "Number expected as first parameter";
        else if (!inByteRange)
            error = "The parameter must be in the byte-range (<256)";
        break;
    case TGroup::grPair:
        if (hasSecond)
            error = "This command takes only one parameter which is a Register Pair";
        else if (!IsPair(first) && !(first == "PSW" && spec->First == TOperandKind::okPairOrPsw))
            error = "Register Pair expected as first parameter";
        break;
    case TGroup::grPointerPair:
        if (hasSecond)
            error = "This command takes only one parameter which is a Register Pair";
        else if (first != "BC" && first != "DE")
            error = "BC or DE Register Pair expected as first parameter";
        break;
    case TGroup::grAddress:
        if (hasSecond)
            error = "This command takes only one parameter which is a Number < 65536";
        else if (!firstIsNumber && !labelFlag)
            error = "Number expected as first parameter  (or a label)";
        break;
    case TGroup::grNoOperand:
        if (hasFirst || hasSecond) error = "This command takes NO parameter";
        break;
    case TGroup::grRestart:
        if (first.size() == 1 && first[0] >= '0' && first[0] <= '7' && !hasSecond)
            pattern = "RST " + first;
        else
            error = "Not a command";
        break;
    case TGroup::grLxi:
        if (!IsPair(first))
            error = "Register Pair expected as first parameter";
        else if (!secondIsNumber && !secondIsLabel)
            error = "Number expected as second parameter  (or a label)";
        break;
    case TGroup::grMov:
        if (!IsRegister(first))
            error = "Register expected as first parameter";
        else if (!IsRegister(second))
            error = "Register expected as second parameter";
        break;
    case TGroup::grMvi:
        if (!IsRegister(first))
            error = "Register expected as first parameter";
        else if (!secondIsNumber)
            error = "Number expected as second parameter";
        else if (!inByteRange)
            error = "The parameter must be in the byte-range (<256)";
        break;
    case TGroup::grNone: error = "Not a command"; break;
    }
    if (error) {
        WriteError(state, n, error);
        return;
    }

    const auto row = FindOpcodeByPattern(pattern);
    if (!row) {
        if (state.MessageBoxHook)
            state.MessageBoxHook(TMessage{InternalErrorBoxText, TMessageKind::mkError, true});
        state.CompileOK = false;
        if (n == 0)
            state.Messages.emplace_back("Not a command");
        else
            state.Messages.push_back("Line(" + std::to_string(n) + ") FATAL ERROR : Not a command");
        return;
    }

    uint16_t value = 0;
    if (secondIsNumber)
        value = uint16_t(value2);
    else if (firstIsNumber)
        value = uint16_t(value1);
    // A label operand: its address is written after pass 2.
    TFixup fixup;
    fixup.LabelIndex = labelIndex;
    const bool labelOperand = !secondIsNumber && !firstIsNumber;
    PlaceInstruction(state, machine, n, *row, value, labelOperand ? &fixup : nullptr);
}

} // namespace asmline

} // namespace vantrix
