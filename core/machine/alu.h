#pragma once
// Arithmetic, logic and rotation of the simulated 8085 and the flag byte they set.
// Each operation writes only the flags it names; bits 5, 3 and 1 of F are never touched.

#include "core/machine/machine_state.h"

#include <array>
#include <cstdint>

namespace vantrix {

// Flag masks in F.
constexpr uint8_t FlagS = 1u << fbS;
constexpr uint8_t FlagZ = 1u << fbZ;
constexpr uint8_t FlagAC = 1u << fbAC;
constexpr uint8_t FlagP = 1u << fbP;
constexpr uint8_t FlagCY = 1u << fbCY;

// FlagP for every byte with an even number of one bits (0 included), else 0.
extern const std::array<uint8_t, 256> ParityTable;

// S, Z and P of an 8-bit result, as they stand in F.
inline uint8_t SignZeroParity(uint8_t r) {
    return uint8_t((r & FlagS) | (r == 0 ? FlagZ : 0) | ParityTable[r]);
}

// Whether the condition of Jcc, Ccc and Rcc (opcode bits 5-3: NZ, Z, NC, C, PO, PE, P, M)
// holds on F.
inline bool ConditionHolds(uint8_t f, unsigned ccc) {
    static constexpr uint8_t Masks[4] = {FlagZ, FlagCY, FlagP, FlagS};
    const bool set = (f & Masks[ccc >> 1]) != 0;
    return (ccc & 1u) ? set : !set;
}

void AddToA(TMachineState& s, uint8_t value, uint8_t carryIn);
void SubtractFromA(TMachineState& s, uint8_t value, uint8_t borrowIn);
void CompareWithA(TMachineState& s, uint8_t value);
void AndWithA(TMachineState& s, uint8_t value);
void XorWithA(TMachineState& s, uint8_t value);
void OrWithA(TMachineState& s, uint8_t value);
// INR and DCR: return the new byte; CY keeps its value.
uint8_t IncrementByte(TMachineState& s, uint8_t x);
uint8_t DecrementByte(TMachineState& s, uint8_t x);
void AddToHL(TMachineState& s, uint16_t value);
void DecimalAdjustA(TMachineState& s);
void RotateLeftCircular(TMachineState& s);
void RotateRightCircular(TMachineState& s);
void RotateLeftThroughCarry(TMachineState& s);
void RotateRightThroughCarry(TMachineState& s);

} // namespace vantrix
