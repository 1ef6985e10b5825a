/*
 * Checks the static opcode table. The rows must be strictly sorted by pattern, unique, and at most
 * 8 characters long, with fixed counts per operand size. Every byte except ten must decode, and
 * decoding a byte then re-encoding it must give the same byte. Selected rows sit at fixed indexes,
 * and pattern lookup is exact.
 */
#include "core/isa/opcode_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vantrix;

TEST(OpcodeTable, IsSortedUniqueAndComplete) {
    std::set<std::string> patterns;
    int byCount[3] = {};
    // The counts below sum to 246, which is 256 minus the ten undefined bytes.
    for (std::size_t i = 0; i < OpcodeCount; ++i) {
        if (i > 0) {
            EXPECT_LT(std::string(OpcodeTable[i - 1].Pattern), OpcodeTable[i].Pattern);
        }
        EXPECT_LE(std::string(OpcodeTable[i].Pattern).size(), 8u);
        patterns.insert(OpcodeTable[i].Pattern);
        // OperandBytes is used as an index, so each row's value must be 0, 1 or 2.
        ++byCount[OpcodeTable[i].OperandBytes];
    }
    EXPECT_EQ(patterns.size(), OpcodeCount);
    EXPECT_EQ(byCount[0], 202);
    EXPECT_EQ(byCount[1], 18);
    EXPECT_EQ(byCount[2], 26);
}

TEST(OpcodeTable, EveryByteButTheTenUndefinedDecodes) {
    const std::set<int> undefined = {0x08, 0x10, 0x18, 0x28, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD};
    for (int code = 0; code < 256; ++code) {
        auto row = FindOpcodeByCode(uint8_t(code));
        EXPECT_EQ(row.has_value(), !undefined.count(code)) << code;
        if (row) {
            // Decoding then re-encoding a byte must give back the same byte.
            EXPECT_EQ(OpcodeByte(*row), code);
        }
    }
}

TEST(OpcodeTable, OperandCountsAgreeWithTheRows) {
    for (int code = 0; code < 256; ++code) {
        const auto row = FindOpcodeByCode(uint8_t(code));
        // Undefined bytes report zero operand bytes.
        EXPECT_EQ(OperandBytesOf(uint8_t(code)), row ? OpcodeTable[*row].OperandBytes : 0) << code;
    }
}

TEST(OpcodeTable, RowsAndLookupsByPattern) {
    struct Row {
        std::size_t index;
        const char* pattern;
        const char* hex;
        int bytes;
    };
    const Row rows[] = {
        {0, "ACI N", "CE", 1},     {27, "CALL N", "CD", 2},   {30, "CMA", "2F", 0},
        {48, "DAD BC", "09", 0},   {66, "HLT", "76", 0},      {93, "LXI BC,N", "01", 2},
        {104, "MOV A,M", "7E", 0}, {160, "MVI A,N", "3E", 1}, {183, "POP PSW", "F1", 0},
        {201, "RST 0", "C7", 0},   {206, "RST 5", "EF", 0},   {208, "RST 7", "FF", 0},
        {245, "XTHL", "E3", 0},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(OpcodeTable[r.index].Pattern, r.pattern);
        EXPECT_STREQ(OpcodeTable[r.index].OpcodeHex, r.hex);
        EXPECT_EQ(OpcodeTable[r.index].OperandBytes, r.bytes);
        EXPECT_EQ(FindOpcodeByPattern(r.pattern), r.index);
    }
    EXPECT_EQ(OpcodeByte(*FindOpcodeByPattern("LXI SP,N")), 0x31);
    EXPECT_EQ(OpcodeByte(*FindOpcodeByPattern("IN N")), 0xDB);
    // Lookup is exact and case-sensitive: "mvi a,N" fails, pairs are spelled BC or HL (not H), and
    // the empty pattern matches nothing.
    for (const char* missing : {"MOV M,M", "PUSH SP", "POP SP", "LXI H,N", "mvi a,N", ""})
        EXPECT_FALSE(FindOpcodeByPattern(missing)) << missing;
}
