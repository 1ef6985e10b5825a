#pragma once
// The 8085's interrupt inputs as the chip handles them, beside the interrupt-control byte
// (mask bits 0-2, IE bit 3) that SIM, RIM, EI and DI keep:
// - TRAP: not maskable, edge and level: a rising edge sets its latch, and it is taken while
//   the latch is set and the pin is still high;
// - RST 7.5: a rising edge sets its latch even while masked; SIM with R7.5 or taking the
//   interrupt clears it;
// - RST 6.5, RST 5.5 and INTR: level; INTR supplies an RST n opcode and has no mask bit;
// - taking any interrupt clears IE; EI enables only after the instruction that follows it;
// - a halted processor leaves HLT when an interrupt is taken.
// Nothing here acts until an interrupt is raised or SID is set: until then RIM reads the
// interrupt-control byte alone.

#include <cstdint>
#include <optional>

namespace vantrix {

// In priority order.
enum class TInterruptKind : uint8_t { ikTrap, ikRst75, ikRst65, ikRst55, ikIntr };
inline constexpr int InterruptKindCount = 5;

// Interrupt-control bits (SIM's masks and the IE flag, as RIM reads them).
inline constexpr uint8_t MaskRst55 = 0x01, MaskRst65 = 0x02, MaskRst75 = 0x04,
                         InterruptEnable = 0x08;

// The pins, latches and serial bits; a plain value the undo journal copies whole.
struct TInterruptLines {
    bool InUse = false; // an interrupt was raised or SID set: RIM reads the pins too
    bool TrapPin = false, TrapLatch = false;
    bool Rst75Pin = false, Rst75Latch = false;
    bool Rst65Pin = false, Rst55Pin = false, IntrPin = false;
    uint8_t IntrOpcode = 0xFF; // the RST n that the device puts on the bus for INTR
    // Pins raised by Raise: the device drops them once its interrupt has been taken.
    uint8_t HeldUntilTaken = 0; // bit per TInterruptKind
    bool Sid = false, Sod = false;
    bool EiShadow = false; // the instruction after EI runs before a maskable interrupt
    bool Halted = false;   // HLT executed at HaltAddress; an interrupt resumes after it
    uint16_t HaltAddress = 0;
    // TRAP saves IE; the first RIM after it reads the saved IE.
    bool TrapSavedIeValid = false, TrapSavedIe = false;
    bool operator==(const TInterruptLines&) const = default;
};

struct TInterruptAcknowledge {
    TInterruptKind Kind;
    uint16_t Vector;        // 0024h, 003Ch, 0034h, 002Ch, or 8n for INTR's RST n
    uint16_t ReturnAddress; // pushed: PC, or the address after the HLT it leaves
};

// Sets a pin's level; a rising edge sets the latch of TRAP and RST 7.5.
void SetInterruptPin(TInterruptLines& lines, TInterruptKind kind, bool high);
// The pin goes high and stays high until its interrupt is taken (RST 7.5: one edge).
// For INTR, rstOpcode is the RST n given on acknowledge (C7h, CFh, ... FFh).
void RaiseInterrupt(TInterruptLines& lines, TInterruptKind kind, uint8_t rstOpcode = 0xFF);
// Entering debug mode: every request is dropped and the processor is neither halted nor
// waiting after EI; SID, SOD and InUse stay.
void DropInterruptRequests(TInterruptLines& lines);
void SetSerialInput(TInterruptLines& lines, bool sid);
// Whether the pin is high or, for RST 7.5, its latch set.
bool InterruptRequested(const TInterruptLines& lines, TInterruptKind kind);

// The interrupt the processor takes before its next instruction, by priority; none when
// nothing is pending, IE is off or the request is masked (TRAP ignores IE and masks).
std::optional<TInterruptKind> AcceptedInterrupt(const TInterruptLines& lines,
                                                uint8_t interruptControl);
// Takes the interrupt: clears IE (TRAP keeps the old IE for RIM), clears the latch of TRAP
// or RST 7.5, drops a pin held until taken, leaves HLT. pc is the next instruction's address.
TInterruptAcknowledge AcknowledgeInterrupt(TInterruptLines& lines, uint8_t& interruptControl,
                                           TInterruptKind kind, uint16_t pc);

// RIM: while nothing was raised, the interrupt-control byte; then also SID (bit 7) and the
// pending RST 7.5, 6.5, 5.5 (bits 6, 5, 4), and after TRAP the IE from before it.
uint8_t ReadInterruptMask(TInterruptLines& lines, uint8_t interruptControl);
// What RIM would read now, without using up the IE that TRAP saved.
uint8_t PeekInterruptMask(const TInterruptLines& lines, uint8_t interruptControl);
// SIM with A: masks when bit 3 (MSE) is set, R7.5 (bit 4) clears the RST 7.5 latch, SOD
// (bit 7) is latched when bit 6 (SDE) is set.
void SetInterruptMask(TInterruptLines& lines, uint8_t& interruptControl, uint8_t a);
// After every executed instruction: the EI delay and the halt state.
inline void InstructionExecuted(TInterruptLines& lines, uint8_t opcode, uint16_t address) {
    lines.EiShadow = opcode == 0xFB;
    lines.Halted = opcode == 0x76;
    if (lines.Halted) lines.HaltAddress = address;
}

const char* InterruptName(TInterruptKind kind);

} // namespace vantrix
