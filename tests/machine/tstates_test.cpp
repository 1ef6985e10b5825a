// The T-state table against the 8085 data sheet's instruction summary, row by row of the
// opcode table, so every defined opcode is checked once.
#include "core/isa/opcode_table.h"
#include "core/isa/tstates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace vantrix;

namespace {

struct TSheetCount {
    uint8_t Plain; // register or immediate operand, or no operand
    uint8_t WithM; // an operand M (the memory byte at HL); 0: same as Plain
    uint8_t Taken; // the condition holds; 0: same as Plain
};

// The data sheet's counts by mnemonic.
const std::map<std::string, TSheetCount>& Sheet() {
    static const std::map<std::string, TSheetCount> sheet = {
        {"MOV", {4, 7, 0}},   {"MVI", {7, 10, 0}},  {"LXI", {10, 0, 0}},  {"LDA", {13, 0, 0}},
        {"STA", {13, 0, 0}},  {"LHLD", {16, 0, 0}}, {"SHLD", {16, 0, 0}}, {"LDAX", {7, 0, 0}},
        {"STAX", {7, 0, 0}},  {"XCHG", {4, 0, 0}},  {"XTHL", {16, 0, 0}}, {"SPHL", {6, 0, 0}},
        {"PUSH", {12, 0, 0}}, {"POP", {10, 0, 0}},  {"ADD", {4, 7, 0}},   {"ADC", {4, 7, 0}},
        {"SUB", {4, 7, 0}},   {"SBB", {4, 7, 0}},   {"ANA", {4, 7, 0}},   {"XRA", {4, 7, 0}},
        {"ORA", {4, 7, 0}},   {"CMP", {4, 7, 0}},   {"ADI", {7, 0, 0}},   {"ACI", {7, 0, 0}},
        {"SUI", {7, 0, 0}},   {"SBI", {7, 0, 0}},   {"ANI", {7, 0, 0}},   {"XRI", {7, 0, 0}},
        {"ORI", {7, 0, 0}},   {"CPI", {7, 0, 0}},   {"INR", {4, 10, 0}},  {"DCR", {4, 10, 0}},
        {"INX", {6, 0, 0}},   {"DCX", {6, 0, 0}},   {"DAD", {10, 0, 0}},  {"DAA", {4, 0, 0}},
        {"RLC", {4, 0, 0}},   {"RRC", {4, 0, 0}},   {"RAL", {4, 0, 0}},   {"RAR", {4, 0, 0}},
        {"CMA", {4, 0, 0}},   {"STC", {4, 0, 0}},   {"CMC", {4, 0, 0}},   {"JMP", {10, 0, 0}},
        {"CALL", {18, 0, 0}}, {"RET", {10, 0, 0}},  {"RST", {12, 0, 0}},  {"PCHL", {6, 0, 0}},
        {"IN", {10, 0, 0}},   {"OUT", {10, 0, 0}},  {"EI", {4, 0, 0}},    {"DI", {4, 0, 0}},
        {"HLT", {5, 0, 0}},   {"NOP", {4, 0, 0}},   {"RIM", {4, 0, 0}},   {"SIM", {4, 0, 0}},
    };
    return sheet;
}

// Jcc 7/10, Ccc 9/18, Rcc 6/12 for each of the eight conditions.
bool ConditionalCount(const std::string& mnemonic, TSheetCount& out) {
    static const char* const conditions[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
    for (const char* c : conditions) {
        if (mnemonic == std::string("J") + c) return out = {7, 0, 10}, true;
        if (mnemonic == std::string("C") + c) return out = {9, 0, 18}, true;
        if (mnemonic == std::string("R") + c) return out = {6, 0, 12}, true;
    }
    return false;
}

} // namespace

TEST(TStateTable, EveryOpcodeAsTheDataSheetCountsIt) {
    bool defined[256] = {};
    for (std::size_t row = 0; row < OpcodeCount; ++row) {
        const std::string pattern = OpcodeTable[row].Pattern;
        const uint8_t op = OpcodeByte(row);
        defined[op] = true;
        SCOPED_TRACE(pattern);
        const std::size_t blank = pattern.find(' ');
        const std::string mnemonic = pattern.substr(0, blank);
        const std::string operands = blank == std::string::npos ? "" : pattern.substr(blank + 1);

        TSheetCount sheet{};
        if (!ConditionalCount(mnemonic, sheet)) {
            const auto found = Sheet().find(mnemonic);
            ASSERT_NE(found, Sheet().end()) << "no data sheet count for " << mnemonic;
            sheet = found->second;
        }
        // M as a register operand (MOV A,M; MVI M,N; INR M), not the M condition of JM.
        const bool memoryOperand =
            operands == "M" || operands.rfind("M,", 0) == 0 ||
            (operands.size() > 1 && operands.substr(operands.size() - 2) == ",M");
        const uint8_t plain = memoryOperand && sheet.WithM ? sheet.WithM : sheet.Plain;
        const uint8_t taken = sheet.Taken ? sheet.Taken : plain;
        EXPECT_EQ(TStateTable[op].NotTaken, plain);
        EXPECT_EQ(TStateTable[op].Taken, taken);
    }
    // The ten undefined opcodes do nothing: one opcode fetch.
    int undefinedCount = 0;
    for (unsigned op = 0; op < 256; ++op) {
        if (defined[op]) continue;
        ++undefinedCount;
        EXPECT_EQ(TStateTable[op].NotTaken, 4) << std::hex << op;
        EXPECT_EQ(TStateTable[op].Taken, 4) << std::hex << op;
    }
    EXPECT_EQ(undefinedCount, 10);
}
