/*
 * Keeps the 8085 interrupt pins and latches in a TInterruptLines value. Callers raise pins, and
 * the engine asks AcceptedInterrupt before each instruction and calls AcknowledgeInterrupt when it
 * takes one. RIM and SIM read and write the same value beside the interrupt-control byte. Until
 * the first pin change or SID write sets InUse, acceptance and RIM ignore the lines.
 */
#include "core/machine/interrupts.h"

namespace vantrix {

namespace {

// One bit per kind in enum order, so TRAP is 01h and INTR is 10h; HeldUntilTaken uses these bits.
constexpr uint8_t Bit(TInterruptKind kind) {
    return uint8_t(1u << unsigned(kind));
}

// Matches the RST n pattern 11nnn111: CFh & C7h is C7h, while CDh & C7h is C5h.
bool IsRestart(uint8_t op) {
    return (op & 0xC7) == 0xC7;
}

bool& Pin(TInterruptLines& lines, TInterruptKind kind) {
    switch (kind) {
    case TInterruptKind::ikTrap: return lines.TrapPin;
    case TInterruptKind::ikRst75: return lines.Rst75Pin;
    case TInterruptKind::ikRst65: return lines.Rst65Pin;
    case TInterruptKind::ikRst55: return lines.Rst55Pin;
    default: return lines.IntrPin;
    }
}

} // namespace

void SetInterruptPin(TInterruptLines& lines, TInterruptKind kind, bool high) {
    lines.InUse = true;
    bool& pin = Pin(lines, kind);
    const bool rising = high && !pin;
    pin = high;
    // Lowering a pin by hand also ends its hold, so a later acknowledge will not lower it again.
    if (!high) lines.HeldUntilTaken &= uint8_t(~Bit(kind));
    if (!rising) return;
    if (kind == TInterruptKind::ikTrap) lines.TrapLatch = true;
    if (kind == TInterruptKind::ikRst75) lines.Rst75Latch = true;
}

void RaiseInterrupt(TInterruptLines& lines, TInterruptKind kind, uint8_t rstOpcode) {
    if (kind == TInterruptKind::ikRst75) {
        // An edge: the latch holds the request, the pin goes low again.
        SetInterruptPin(lines, kind, false);
        SetInterruptPin(lines, kind, true);
        SetInterruptPin(lines, kind, false);
        return;
    }
    if (kind == TInterruptKind::ikTrap && lines.TrapPin && !lines.TrapLatch) {
        // Still high after the last TRAP was taken: a new request needs a new edge.
        SetInterruptPin(lines, kind, false);
    }
    // Any byte that is not an RST n is stored as FFh, so INTR then vectors to 0038h.
    if (kind == TInterruptKind::ikIntr) lines.IntrOpcode = IsRestart(rstOpcode) ? rstOpcode : 0xFF;
    SetInterruptPin(lines, kind, true);
    // RST 7.5 returned early, so only TRAP and the level pins are held until AcknowledgeInterrupt
    // drops them.
    lines.HeldUntilTaken |= Bit(kind);
}

void DropInterruptRequests(TInterruptLines& lines) {
    // A fresh default value clears every pin, latch, hold, halt state and saved IE, and resets
    // IntrOpcode to FFh; only the three copied fields survive.
    TInterruptLines dropped;
    dropped.InUse = lines.InUse;
    dropped.Sid = lines.Sid;
    dropped.Sod = lines.Sod;
    lines = dropped;
}

void SetSerialInput(TInterruptLines& lines, bool sid) {
    lines.InUse = true;
    lines.Sid = sid;
}

bool InterruptRequested(const TInterruptLines& lines, TInterruptKind kind) {
    switch (kind) {
    case TInterruptKind::ikTrap: return lines.TrapPin && lines.TrapLatch;
    case TInterruptKind::ikRst75: return lines.Rst75Latch;
    case TInterruptKind::ikRst65: return lines.Rst65Pin;
    case TInterruptKind::ikRst55: return lines.Rst55Pin;
    default: return lines.IntrPin;
    }
}

std::optional<TInterruptKind> AcceptedInterrupt(const TInterruptLines& lines,
                                                uint8_t interruptControl) {
    if (!lines.InUse) return std::nullopt;
    // TRAP is checked before IE and the EI shadow, so it is taken even right after EI or while
    // interrupts are disabled.
    if (lines.TrapPin && lines.TrapLatch) return TInterruptKind::ikTrap;
    if (!(interruptControl & InterruptEnable) || lines.EiShadow) return std::nullopt;
    if (lines.Rst75Latch && !(interruptControl & MaskRst75)) return TInterruptKind::ikRst75;
    if (lines.Rst65Pin && !(interruptControl & MaskRst65)) return TInterruptKind::ikRst65;
    if (lines.Rst55Pin && !(interruptControl & MaskRst55)) return TInterruptKind::ikRst55;
    if (lines.IntrPin) return TInterruptKind::ikIntr;
    return std::nullopt;
}

TInterruptAcknowledge AcknowledgeInterrupt(TInterruptLines& lines, uint8_t& interruptControl,
                                           TInterruptKind kind, uint16_t pc) {
    TInterruptAcknowledge ack{kind, 0, pc};
    switch (kind) {
    case TInterruptKind::ikTrap:
        ack.Vector = 0x24;
        lines.TrapLatch = false;
        lines.TrapSavedIe = interruptControl & InterruptEnable;
        lines.TrapSavedIeValid = true;
        break;
    case TInterruptKind::ikRst75:
        ack.Vector = 0x3C;
        lines.Rst75Latch = false;
        break;
    case TInterruptKind::ikRst65: ack.Vector = 0x34; break;
    case TInterruptKind::ikRst55: ack.Vector = 0x2C; break;
    // INTR's vector is the RST number times eight, e.g. opcode DFh gives 18h.
    case TInterruptKind::ikIntr: ack.Vector = uint16_t(lines.IntrOpcode & 0x38); break;
    }
    // Only pins that RaiseInterrupt set are dropped; a pin set with SetInterruptPin stays high,
    // and a level kind is accepted again once IE is back on.
    if (lines.HeldUntilTaken & Bit(kind)) {
        Pin(lines, kind) = false;
        lines.HeldUntilTaken &= uint8_t(~Bit(kind));
    }
    interruptControl &= uint8_t(~InterruptEnable);
    lines.EiShadow = false;
    // When the processor is halted on the HLT at pc, the pushed address skips it: an HLT at 2005h
    // returns to 2006h.
    if (lines.Halted && lines.HaltAddress == pc) ack.ReturnAddress = uint16_t(pc + 1);
    lines.Halted = false;
    return ack;
}

uint8_t PeekInterruptMask(const TInterruptLines& lines, uint8_t interruptControl) {
    if (!lines.InUse) return interruptControl;
    uint8_t a = interruptControl & 0x0F;
    // The first RIM after TRAP reports, in bit 3, the IE that TRAP saved instead of the current
    // one.
    if (lines.TrapSavedIeValid)
        a = uint8_t((a & ~InterruptEnable) | (lines.TrapSavedIe ? InterruptEnable : 0));
    // Example: control byte 0Ah with RST 5.5 high and SID set reads 9Ah.
    if (lines.Rst55Pin) a |= 0x10;
    if (lines.Rst65Pin) a |= 0x20;
    if (lines.Rst75Latch) a |= 0x40;
    if (lines.Sid) a |= 0x80;
    return a;
}

uint8_t ReadInterruptMask(TInterruptLines& lines, uint8_t interruptControl) {
    const uint8_t a = PeekInterruptMask(lines, interruptControl);
    lines.TrapSavedIeValid = false;
    return a;
}

void SetInterruptMask(TInterruptLines& lines, uint8_t& interruptControl, uint8_t a) {
    // Only bits 0-2 are replaced, so SIM never changes IE.
    if (a & 0x08) interruptControl = uint8_t((interruptControl & ~0x07u) | (a & 0x07u));
    if (a & 0x10) lines.Rst75Latch = false;
    if (a & 0x40) lines.Sod = a & 0x80;
}

const char* InterruptName(TInterruptKind kind) {
    switch (kind) {
    case TInterruptKind::ikTrap: return "TRAP";
    case TInterruptKind::ikRst75: return "RST 7.5";
    case TInterruptKind::ikRst65: return "RST 6.5";
    case TInterruptKind::ikRst55: return "RST 5.5";
    default: return "INTR";
    }
}

} // namespace vantrix
