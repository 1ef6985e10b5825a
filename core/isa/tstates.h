#pragma once
// How many clock periods (T-states) each 8085 opcode takes, as the 8085 data sheet counts
// them. A conditional jump, call or return has two counts: one when its condition holds
// (taken) and one when it does not.

#include <array>
#include <cstdint>

namespace vantrix {

struct TTStates {
    uint8_t NotTaken; // the count of every instruction that does not branch
    uint8_t Taken;    // a jump, call, return or restart that sets PC
};

// Responding to TRAP, RST 7.5/6.5/5.5 or INTR with an RST n: the restart's 12 T-states.
inline constexpr uint8_t InterruptAcknowledgeTStates = 12;

namespace tstates_detail {

// Rows by the high digit of the opcode, columns by the low digit. The ten undefined opcodes
// do nothing here, so they count one opcode fetch (4).
// clang-format off
inline constexpr uint8_t Plain[256] = {
//  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    4, 10,  7,  6,  4,  4,  7,  4,  4, 10,  7,  6,  4,  4,  7,  4, // 0x
    4, 10,  7,  6,  4,  4,  7,  4,  4, 10,  7,  6,  4,  4,  7,  4, // 1x
    4, 10, 16,  6,  4,  4,  7,  4,  4, 10, 16,  6,  4,  4,  7,  4, // 2x
    4, 10, 13,  6, 10, 10, 10,  4,  4, 10, 13,  6,  4,  4,  7,  4, // 3x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 4x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 5x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 6x
    7,  7,  7,  7,  7,  7,  5,  7,  4,  4,  4,  4,  4,  4,  7,  4, // 7x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 8x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 9x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Ax
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Bx
    6, 10,  7, 10,  9, 12,  7, 12,  6, 10,  7,  4,  9, 18,  7, 12, // Cx
    6, 10,  7, 10,  9, 12,  7, 12,  6,  4,  7, 10,  9,  4,  7, 12, // Dx
    6, 10,  7, 16,  9, 12,  7, 12,  6,  6,  7,  4,  9,  4,  7, 12, // Ex
    6, 10,  7,  4,  9, 12,  7, 12,  6,  6,  7,  4,  9,  4,  7, 12, // Fx
};
// clang-format on

constexpr std::array<TTStates, 256> Build() {
    std::array<TTStates, 256> t{};
    for (unsigned op = 0; op < 256; ++op) {
        const uint8_t n = Plain[op];
        uint8_t taken = n;
        if ((op & 0xC7) == 0xC0) taken = 12; // Rcc: 6 / 12
        if ((op & 0xC7) == 0xC2) taken = 10; // Jcc: 7 / 10
        if ((op & 0xC7) == 0xC4) taken = 18; // Ccc: 9 / 18
        t[op] = {n, taken};
    }
    return t;
}

} // namespace tstates_detail

// Indexed by the opcode byte.
inline constexpr std::array<TTStates, 256> TStateTable = tstates_detail::Build();

} // namespace vantrix
