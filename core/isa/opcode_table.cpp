/*
 * Holds the 246 instruction rows, sorted by their source pattern, and answers two lookups. One
 * goes from text to row by binary search over the sorted patterns. The other goes from opcode byte
 * to row through a 256-entry index, which is built from OpcodeByte on the first call to
 * FindOpcodeByCode. Since there are 256 byte values and only 246 rows, ten index slots keep the
 * value -1, and those bytes report nullopt. A row index returned by either lookup is valid for
 * OpcodeTable and OpcodeByte. Any new row must keep the character-code order, or the pattern
 * search will miss rows.
 */
#include "core/isa/opcode_table.h"

#include "core/text/ascii.h"

#include <algorithm>
#include <cstring>

namespace vantrix {

// Sorted in ascending character-code order of Pattern (the blank sorts first).
const std::array<TOpcodeEntry, OpcodeCount> OpcodeTable = {{
    {"ACI N", "CE", 1},    {"ADC A", "8F", 0},    {"ADC B", "88", 0},    {"ADC C", "89", 0},
    {"ADC D", "8A", 0},    {"ADC E", "8B", 0},    {"ADC H", "8C", 0},    {"ADC L", "8D", 0},
    {"ADC M", "8E", 0},    {"ADD A", "87", 0},    {"ADD B", "80", 0},    {"ADD C", "81", 0},
    {"ADD D", "82", 0},    {"ADD E", "83", 0},    {"ADD H", "84", 0},    {"ADD L", "85", 0},
    {"ADD M", "86", 0},    {"ADI N", "C6", 1},    {"ANA A", "A7", 0},    {"ANA B", "A0", 0},
    {"ANA C", "A1", 0},    {"ANA D", "A2", 0},    {"ANA E", "A3", 0},    {"ANA H", "A4", 0},
    {"ANA L", "A5", 0},    {"ANA M", "A6", 0},    {"ANI N", "E6", 1},    {"CALL N", "CD", 2},
    {"CC N", "DC", 2},     {"CM N", "FC", 2},     {"CMA", "2F", 0},      {"CMC", "3F", 0},
    {"CMP A", "BF", 0},    {"CMP B", "B8", 0},    {"CMP C", "B9", 0},    {"CMP D", "BA", 0},
    {"CMP E", "BB", 0},    {"CMP H", "BC", 0},    {"CMP L", "BD", 0},    {"CMP M", "BE", 0},
    {"CNC N", "D4", 2},    {"CNZ N", "C4", 2},    {"CP N", "F4", 2},     {"CPE N", "EC", 2},
    {"CPI N", "FE", 1},    {"CPO N", "E4", 2},    {"CZ N", "CC", 2},     {"DAA", "27", 0},
    {"DAD BC", "09", 0},   {"DAD DE", "19", 0},   {"DAD HL", "29", 0},   {"DAD SP", "39", 0},
    {"DCR A", "3D", 0},    {"DCR B", "05", 0},    {"DCR C", "0D", 0},    {"DCR D", "15", 0},
    {"DCR E", "1D", 0},    {"DCR H", "25", 0},    {"DCR L", "2D", 0},    {"DCR M", "35", 0},
    {"DCX BC", "0B", 0},   {"DCX DE", "1B", 0},   {"DCX HL", "2B", 0},   {"DCX SP", "3B", 0},
    {"DI", "F3", 0},       {"EI", "FB", 0},       {"HLT", "76", 0},      {"IN N", "DB", 1},
    {"INR A", "3C", 0},    {"INR B", "04", 0},    {"INR C", "0C", 0},    {"INR D", "14", 0},
    {"INR E", "1C", 0},    {"INR H", "24", 0},    {"INR L", "2C", 0},    {"INR M", "34", 0},
    {"INX BC", "03", 0},   {"INX DE", "13", 0},   {"INX HL", "23", 0},   {"INX SP", "33", 0},
    {"JC N", "DA", 2},     {"JM N", "FA", 2},     {"JMP N", "C3", 2},    {"JNC N", "D2", 2},
    {"JNZ N", "C2", 2},    {"JP N", "F2", 2},     {"JPE N", "EA", 2},    {"JPO N", "E2", 2},
    {"JZ N", "CA", 2},     {"LDA N", "3A", 2},    {"LDAX BC", "0A", 0},  {"LDAX DE", "1A", 0},
    {"LHLD N", "2A", 2},   {"LXI BC,N", "01", 2}, {"LXI DE,N", "11", 2}, {"LXI HL,N", "21", 2},
    {"LXI SP,N", "31", 2}, {"MOV A,A", "7F", 0},  {"MOV A,B", "78", 0},  {"MOV A,C", "79", 0},
    {"MOV A,D", "7A", 0},  {"MOV A,E", "7B", 0},  {"MOV A,H", "7C", 0},  {"MOV A,L", "7D", 0},
    {"MOV A,M", "7E", 0},  {"MOV B,A", "47", 0},  {"MOV B,B", "40", 0},  {"MOV B,C", "41", 0},
    {"MOV B,D", "42", 0},  {"MOV B,E", "43", 0},  {"MOV B,H", "44", 0},  {"MOV B,L", "45", 0},
    {"MOV B,M", "46", 0},  {"MOV C,A", "4F", 0},  {"MOV C,B", "48", 0},  {"MOV C,C", "49", 0},
    {"MOV C,D", "4A", 0},  {"MOV C,E", "4B", 0},  {"MOV C,H", "4C", 0},  {"MOV C,L", "4D", 0},
    {"MOV C,M", "4E", 0},  {"MOV D,A", "57", 0},  {"MOV D,B", "50", 0},  {"MOV D,C", "51", 0},
    {"MOV D,D", "52", 0},  {"MOV D,E", "53", 0},  {"MOV D,H", "54", 0},  {"MOV D,L", "55", 0},
    {"MOV D,M", "56", 0},  {"MOV E,A", "5F", 0},  {"MOV E,B", "58", 0},  {"MOV E,C", "59", 0},
    {"MOV E,D", "5A", 0},  {"MOV E,E", "5B", 0},  {"MOV E,H", "5C", 0},  {"MOV E,L", "5D", 0},
    {"MOV E,M", "5E", 0},  {"MOV H,A", "67", 0},  {"MOV H,B", "60", 0},  {"MOV H,C", "61", 0},
    {"MOV H,D", "62", 0},  {"MOV H,E", "63", 0},  {"MOV H,H", "64", 0},  {"MOV H,L", "65", 0},
    {"MOV H,M", "66", 0},  {"MOV L,A", "6F", 0},  {"MOV L,B", "68", 0},  {"MOV L,C", "69", 0},
    {"MOV L,D", "6A", 0},  {"MOV L,E", "6B", 0},  {"MOV L,H", "6C", 0},  {"MOV L,L", "6D", 0},
    {"MOV L,M", "6E", 0},  {"MOV M,A", "77", 0},  {"MOV M,B", "70", 0},  {"MOV M,C", "71", 0},
    {"MOV M,D", "72", 0},  {"MOV M,E", "73", 0},  {"MOV M,H", "74", 0},  {"MOV M,L", "75", 0},
    {"MVI A,N", "3E", 1},  {"MVI B,N", "06", 1},  {"MVI C,N", "0E", 1},  {"MVI D,N", "16", 1},
    {"MVI E,N", "1E", 1},  {"MVI H,N", "26", 1},  {"MVI L,N", "2E", 1},  {"MVI M,N", "36", 1},
    {"NOP", "00", 0},      {"ORA A", "B7", 0},    {"ORA B", "B0", 0},    {"ORA C", "B1", 0},
    {"ORA D", "B2", 0},    {"ORA E", "B3", 0},    {"ORA H", "B4", 0},    {"ORA L", "B5", 0},
    {"ORA M", "B6", 0},    {"ORI N", "F6", 1},    {"OUT N", "D3", 1},    {"PCHL", "E9", 0},
    {"POP BC", "C1", 0},   {"POP DE", "D1", 0},   {"POP HL", "E1", 0},   {"POP PSW", "F1", 0},
    {"PUSH BC", "C5", 0},  {"PUSH DE", "D5", 0},  {"PUSH HL", "E5", 0},  {"PUSH PSW", "F5", 0},
    {"RAL", "17", 0},      {"RAR", "1F", 0},      {"RC", "D8", 0},       {"RET", "C9", 0},
    {"RIM", "20", 0},      {"RLC", "07", 0},      {"RM", "F8", 0},       {"RNC", "D0", 0},
    {"RNZ", "C0", 0},      {"RP", "F0", 0},       {"RPE", "E8", 0},      {"RPO", "E0", 0},
    {"RRC", "0F", 0},      {"RST 0", "C7", 0},    {"RST 1", "CF", 0},    {"RST 2", "D7", 0},
    {"RST 3", "DF", 0},    {"RST 4", "E7", 0},    {"RST 5", "EF", 0},    {"RST 6", "F7", 0},
    {"RST 7", "FF", 0},    {"RZ", "C8", 0},       {"SBB A", "9F", 0},    {"SBB B", "98", 0},
    {"SBB C", "99", 0},    {"SBB D", "9A", 0},    {"SBB E", "9B", 0},    {"SBB H", "9C", 0},
    {"SBB L", "9D", 0},    {"SBB M", "9E", 0},    {"SBI N", "DE", 1},    {"SHLD N", "22", 2},
    {"SIM", "30", 0},      {"SPHL", "F9", 0},     {"STA N", "32", 2},    {"STAX BC", "02", 0},
    {"STAX DE", "12", 0},  {"STC", "37", 0},      {"SUB A", "97", 0},    {"SUB B", "90", 0},
    {"SUB C", "91", 0},    {"SUB D", "92", 0},    {"SUB E", "93", 0},    {"SUB H", "94", 0},
    {"SUB L", "95", 0},    {"SUB M", "96", 0},    {"SUI N", "D6", 1},    {"XCHG", "EB", 0},
    {"XRA A", "AF", 0},    {"XRA B", "A8", 0},    {"XRA C", "A9", 0},    {"XRA D", "AA", 0},
    {"XRA E", "AB", 0},    {"XRA H", "AC", 0},    {"XRA L", "AD", 0},    {"XRA M", "AE", 0},
    {"XRI N", "EE", 1},    {"XTHL", "E3", 0},
}};

namespace {

// Opcode byte -> row, built once; the rows are unique so this gives what a scan gives.
struct TCodeIndex {
    // The entries are int16_t so that -1 can mark a byte that no row claims while every row index
    // from 0 to 245 still fits.
    std::array<int16_t, 256> Row{};
    TCodeIndex() {
        // Every slot starts at -1, so a byte that no row names stays "not found".
        Row.fill(-1);
        // Each row writes its own index into the slot of its opcode byte. For example, row 0 ("ACI
        // N", "CE") sets Row[0xCE]=0.
        for (std::size_t i = 0; i < OpcodeCount; ++i)
            Row[OpcodeByte(i)] = int16_t(i);
    }
};

} // namespace

// The first digit is weighted 16 and the second 1, so "CE" reads as 12*16+14 = 206 = 0xCE. The row
// must be below OpcodeCount because the index is not checked.
uint8_t OpcodeByte(std::size_t row) {
    const char* h = OpcodeTable[row].OpcodeHex;
    return uint8_t(ascii::HexDigitValue(h[0]) * 16 + ascii::HexDigitValue(h[1]));
}

// The comparator orders by string_view, which compares by character code just as the table is
// sorted. Case therefore matters: "mov a,b" never matches "MOV A,B".
std::optional<std::size_t> FindOpcodeByPattern(std::string_view pattern) {
    // The table is sorted by character code, so a binary search finds the only equal row.
    auto it = std::lower_bound(
        OpcodeTable.begin(), OpcodeTable.end(), pattern,
        [](const TOpcodeEntry& e, std::string_view p) { return std::string_view(e.Pattern) < p; });
    // lower_bound returns the first row that is not less than the pattern, which may be a longer
    // row or the end. For example, "MOV A" lands on "MOV A,A", fails this equality test and yields
    // nullopt.
    if (it != OpcodeTable.end() && std::string_view(it->Pattern) == pattern)
        return std::size_t(it - OpcodeTable.begin());
    return std::nullopt;
}

std::optional<std::size_t> FindOpcodeByCode(uint8_t code) {
    // The index is built once, on the first call, and C++ guarantees that the initialization of a
    // function-local static runs only once even when several threads call at the same time.
    static const TCodeIndex index;
    const int16_t row = index.Row[code];
    // A negative entry is one of the ten bytes that have no row.
    if (row < 0) return std::nullopt;
    return std::size_t(row);
}

} // namespace vantrix
