/*
 * Runs 8085 machine code straight out of a caller's byte array: the register file is copied into
 * locals for the run and written back when it ends. Small lambdas share those locals and build
 * each instruction: flag updates come from a precomputed sign/zero/parity table, and register and
 * condition choices come from the opcode's own bit fields. Per-opcode macros expand into the
 * switch cases. The loop fetches at PC, dispatches and advances PC, and it leaves on the count or
 * on an opcode it does not handle. Addresses are 16-bit, so mem must hold at least 65,536 bytes.
 */
#pragma once
// The yardstick of the engine benchmarks: a bare 8085 interpreter as anyone would write it
// first. Registers live in locals, one switch decodes the opcode, flags follow the same
// rules as the engine's ALU; no listing, no journal, no T-states, no interrupts, no stop
// checks. Benchmarks report the engine's speed as a fraction of this one's on the same
// program in the same process, so the figure means the same on any machine.
//
// It stops before IN, OUT, HLT, RIM and SIM (the benchmark programs need none), and reads
// an instruction's operands past FFFFh by wrapping, where the engine cuts the instruction
// short (no benchmark program runs there).

#include <array>
#include <cstdint>

namespace vantrix::bench {

// Flags sit packed in F at the bit positions of bare_detail. The defaulted equality lets a test
// compare two register sets member by member.
struct TBareRegisters {
    uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0, F = 0;
    uint16_t SP = 0, PC = 0;
    bool operator==(const TBareRegisters&) const = default;
};

namespace bare_detail {

// The 8085 flag bits: sign 7, zero 6, auxiliary carry 4, parity 2, carry 0.
inline constexpr uint8_t FS = 0x80, FZ = 0x40, FAC = 0x10, FP = 0x04, FCY = 0x01;

// For each result byte, S is copied from bit 7, Z is set for zero and P for an even count of ones.
// For example 00h gives 44h, 03h (two ones) gives 04h, and 80h (one one) gives 80h.
inline constexpr std::array<uint8_t, 256> SzpTable = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned ones = 0;
        for (unsigned b = v; b; b >>= 1)
            ones += b & 1u;
        t[v] = uint8_t((v & FS) | (v == 0 ? FZ : 0) | (ones % 2 == 0 ? FP : 0));
    }
    return t;
}();

} // namespace bare_detail

// Executes up to `count` instructions from the registers given; returns how many ran
// (fewer when it met an instruction it does not execute, which is left at PC).
[[gnu::noinline]] inline uint64_t BareRun(TBareRegisters& regs, uint8_t* mem, uint64_t count) {
    using namespace bare_detail;
    // Locals rather than the struct, so the whole run can keep the registers in machine registers;
    // they go back to regs at out.
    uint8_t a = regs.A, b = regs.B, c = regs.C, d = regs.D, e = regs.E, h = regs.H, l = regs.L,
            f = regs.F;
    uint16_t sp = regs.SP, pc = regs.PC;
    uint64_t done = 0;

    const auto rd = [&](uint16_t at) { return mem[at]; };
    const auto hl = [&] { return uint16_t(h << 8 | l); };
    const auto imm8 = [&] { return rd(uint16_t(pc + 1)); };
    // Little-endian operand: bytes 34h, 12h after the opcode give 1234h. The uint16_t casts wrap
    // past FFFFh.
    const auto imm16 = [&] { return uint16_t(rd(uint16_t(pc + 2)) << 8 | rd(uint16_t(pc + 1))); };
    // Only the bits in mask are replaced; every other flag keeps its value.
    const auto setFlags = [&](uint8_t mask, uint8_t value) {
        f = uint8_t((f & ~mask) | (value & mask));
    };
    constexpr uint8_t SZACPCY = FS | FZ | FAC | FP | FCY, SZACP = FS | FZ | FAC | FP;
    // Sums in unsigned so bit 8 survives as the carry. For example A=3Ah plus C8h gives 102h: A
    // becomes 02h, CY is set, AC is set (Ah+8h=12h) and P is clear (02h has one bit).
    const auto add = [&](uint8_t v, unsigned carry) {
        const unsigned sum = a + v + carry;
        uint8_t fl = SzpTable[uint8_t(sum)];
        if ((a & 0x0F) + (v & 0x0Fu) + carry > 0x0F) fl |= FAC;
        if (sum > 0xFF) fl |= FCY;
        a = uint8_t(sum);
        setFlags(SZACPCY, fl);
    };
    // Carry and auxiliary carry mean borrow here. For example A=05h minus 07h gives FEh with CY,
    // AC and S set and P clear (seven ones). The result is returned rather than stored, so compare
    // can use the flags alone.
    const auto subFlags = [&](uint8_t v, unsigned borrow) {
        const uint8_t r = uint8_t(a - v - borrow);
        uint8_t fl = SzpTable[r];
        if ((a & 0x0Fu) < (v & 0x0Fu) + borrow) fl |= FAC;
        if (a < v + borrow) fl |= FCY;
        setFlags(SZACPCY, fl);
        return r;
    };
    // AC and CY come out clear, because the table never holds them and the mask covers them.
    const auto logic = [&](uint8_t r) {
        a = r;
        setFlags(SZACPCY, SzpTable[r]);
    };
    // operation is bits 5..3 of the opcode: 0 ADD, 1 ADC, 2 SUB, 3 SBB, 4 ANA, 5 XRA, 6 ORA, and 7
    // compare, which sets flags and leaves A alone. f & FCY is 0 or 1 because carry is bit 0.
    const auto alu = [&](unsigned operation, uint8_t v) {
        switch (operation) {
        case 0: add(v, 0); break;
        case 1: add(v, f & FCY); break;
        case 2: a = subFlags(v, 0); break;
        case 3: a = subFlags(v, f & FCY); break;
        case 4: logic(a & v); break;
        case 5: logic(a ^ v); break;
        case 6: logic(a | v); break;
        default: subFlags(v, 0); break;
        }
    };
    // The SZACP mask leaves carry untouched. AC is set when the low nibble was Fh, so 0Fh→10h sets
    // it.
    const auto inr = [&](uint8_t x) {
        const uint8_t r = uint8_t(x + 1);
        setFlags(SZACP, uint8_t(SzpTable[r] | ((x & 0x0F) == 0x0F ? FAC : 0)));
        return r;
    };
    // AC is set here when the low nibble was 0, as in 10h→0Fh; carry is untouched.
    const auto dcr = [&](uint8_t x) {
        const uint8_t r = uint8_t(x - 1);
        setFlags(SZACP, uint8_t(SzpTable[r] | ((x & 0x0F) == 0 ? FAC : 0)));
        return r;
    };
    // ccc>>1 picks the flag (Z, CY, P, S) and an odd ccc tests for set. JNZ (C2h) gives ccc 0,
    // meaning Z clear; JM (FAh) gives ccc 7, meaning S set.
    const auto condition = [&](unsigned ccc) {
        static constexpr uint8_t masks[4] = {FZ, FCY, FP, FS};
        const bool set = (f & masks[ccc >> 1]) != 0;
        return (ccc & 1u) ? set : !set;
    };
    // The high byte goes to the higher address, and SP drops before each store, wrapping at 0. pop
    // reads back in the opposite order.
    const auto push = [&](uint16_t w) {
        mem[--sp] = uint8_t(w >> 8);
        mem[--sp] = uint8_t(w);
    };
    const auto pop = [&] {
        const uint8_t lo = mem[sp++];
        const uint8_t hi = mem[sp++];
        return uint16_t(hi << 8 | lo);
    };
    // The 3-bit codes 0–7 are B, C, D, E, H, L, M and A, where M is the byte at HL.
    const auto reg = [&](unsigned code) -> uint8_t {
        switch (code) {
        case 0: return b;
        case 1: return c;
        case 2: return d;
        case 3: return e;
        case 4: return h;
        case 5: return l;
        case 6: return mem[hl()];
        default: return a;
        }
    };
    const auto setReg = [&](unsigned code, uint8_t v) {
        switch (code) {
        case 0: b = v; break;
        case 1: c = v; break;
        case 2: d = v; break;
        case 3: e = v; break;
        case 4: h = v; break;
        case 5: l = v; break;
        case 6: mem[hl()] = v; break;
        default: a = v; break;
        }
    };

    // clang-format off
    // Each case is its own opcode, so the register codes are constants and every case compiles
    // to straight code.
#define BARE_MOV(op)                                                                           \
    case op: setReg(((op) >> 3) & 7u, reg((op) & 7u)); ++pc; break;
// Bits 5..3 give the operation (or the MOV destination) and bits 2..0 the source register. For
// example 78h is MOV A,B and 90h is SUB B.
#define BARE_ALU(op)                                                                           \
    case op: alu(((op) >> 3) & 7u, reg((op) & 7u)); ++pc; break;
#define BARE_EIGHT(M, base)                                                                    \
    M(base + 0) M(base + 1) M(base + 2) M(base + 3) M(base + 4) M(base + 5) M(base + 6) M(base + 7)
// The immediate byte follows the opcode, so PC moves by two. 36h stores to memory at HL.
#define BARE_MVI(op)                                                                           \
    case op: setReg(((op) >> 3) & 7u, imm8()); pc += 2; break;
// The same field is read and written, so 34h (code 6) increments the byte at HL in place.
#define BARE_INR(op)                                                                           \
    case op: setReg(((op) >> 3) & 7u, inr(reg(((op) >> 3) & 7u))); ++pc; break;
#define BARE_DCR(op)                                                                           \
    case op: setReg(((op) >> 3) & 7u, dcr(reg(((op) >> 3) & 7u))); ++pc; break;
// Same operation field as the register forms, with the byte after the opcode as operand; FEh is
// operation 7, the immediate compare.
#define BARE_ALUI(op)                                                                          \
    case op: alu(((op) >> 3) & 7u, imm8()); pc += 2; break;
// Not taken skips the opcode and both address bytes.
#define BARE_JCC(op)                                                                           \
    case op: pc = condition(((op) >> 3) & 7u) ? imm16() : uint16_t(pc + 3); break;
// The target is read before the push, so a stack that overlaps the operand bytes can't change
// where the call goes.
#define BARE_CCC(op)                                                                           \
    case op:                                                                                   \
        if (condition(((op) >> 3) & 7u)) {                                                     \
            const uint16_t target = imm16();                                                   \
            push(uint16_t(pc + 3));                                                            \
            pc = target;                                                                       \
        } else {                                                                               \
            pc += 3;                                                                           \
        }                                                                                      \
        break;
#define BARE_RCC(op)                                                                           \
    case op: pc = condition(((op) >> 3) & 7u) ? pop() : uint16_t(pc + 1); break;
// The target is op & 38h: C7h goes to 0000h, CFh to 0008h and FFh to 0038h.
#define BARE_RST(op)                                                                           \
    case op: push(uint16_t(pc + 1)); pc = uint16_t((op) & 0x38); break;
// Bits 5..4 pick BC, DE, HL or SP. Only carry changes: HL=FFFFh plus DE=0001h leaves HL=0000h with
// CY set.
#define BARE_DAD(op)                                                                           \
    case op: {                                                                                 \
        const unsigned rp = ((op) >> 4) & 3u;                                                  \
        const uint16_t v = rp == 0 ? uint16_t(b << 8 | c)                                      \
                         : rp == 1 ? uint16_t(d << 8 | e)                                      \
                         : rp == 2 ? hl() : sp;                                                \
        const uint32_t sum = uint32_t(hl()) + v;                                               \
        h = uint8_t(sum >> 8);                                                                 \
        l = uint8_t(sum);                                                                      \
        setFlags(FCY, sum > 0xFFFF ? FCY : 0);                                                 \
        ++pc;                                                                                  \
        break;                                                                                 \
    }

    // An opcode taken to out leaves before ++done, so it is not counted and PC still points at it.
    for (; done < count; ++done) {
        const uint8_t op = mem[pc];
        // 76h is left out of the MOV cases (it would be MOV M,M), so it falls to the default and
        // stops the loop.
        switch (op) {
        // ---- data transfer
        BARE_EIGHT(BARE_MOV, 0x40) BARE_EIGHT(BARE_MOV, 0x48)
        BARE_EIGHT(BARE_MOV, 0x50) BARE_EIGHT(BARE_MOV, 0x58)
        BARE_EIGHT(BARE_MOV, 0x60) BARE_EIGHT(BARE_MOV, 0x68)
        BARE_MOV(0x70) BARE_MOV(0x71) BARE_MOV(0x72) BARE_MOV(0x73) BARE_MOV(0x74) BARE_MOV(0x75)
        BARE_MOV(0x77) BARE_EIGHT(BARE_MOV, 0x78)
        BARE_MVI(0x06) BARE_MVI(0x0E) BARE_MVI(0x16) BARE_MVI(0x1E)
        BARE_MVI(0x26) BARE_MVI(0x2E) BARE_MVI(0x36) BARE_MVI(0x3E)
        case 0x01: c = rd(uint16_t(pc + 1)); b = rd(uint16_t(pc + 2)); pc += 3; break;
        // The low byte loads into the second register of the pair: C, E or L.
        case 0x11: e = rd(uint16_t(pc + 1)); d = rd(uint16_t(pc + 2)); pc += 3; break;
        case 0x21: l = rd(uint16_t(pc + 1)); h = rd(uint16_t(pc + 2)); pc += 3; break;
        case 0x31: sp = imm16(); pc += 3; break;
        case 0x0A: a = mem[uint16_t(b << 8 | c)]; ++pc; break;
        case 0x1A: a = mem[uint16_t(d << 8 | e)]; ++pc; break;
        case 0x02: mem[uint16_t(b << 8 | c)] = a; ++pc; break;
        case 0x12: mem[uint16_t(d << 8 | e)] = a; ++pc; break;
        case 0x3A: a = mem[imm16()]; pc += 3; break;
        case 0x32: mem[imm16()] = a; pc += 3; break;
        // The second byte's address wraps, so at=FFFFh reads H from 0000h.
        case 0x2A: { const uint16_t at = imm16(); l = mem[at]; h = mem[uint16_t(at + 1)]; pc += 3; break; }
        case 0x22: { const uint16_t at = imm16(); mem[at] = l; mem[uint16_t(at + 1)] = h; pc += 3; break; }
        case 0xEB: { uint8_t t = h; h = d; d = t; t = l; l = e; e = t; ++pc; break; }
        // Swaps L with the byte at SP and H with the byte at SP+1; SP itself stays.
        case 0xE3: {
            const uint8_t lo = mem[sp], hi = mem[uint16_t(sp + 1)];
            mem[sp] = l;
            mem[uint16_t(sp + 1)] = h;
            l = lo;
            h = hi;
            ++pc;
            break;
        }
        case 0xF9: sp = hl(); ++pc; break;
        case 0xC5: push(uint16_t(b << 8 | c)); ++pc; break;
        case 0xD5: push(uint16_t(d << 8 | e)); ++pc; break;
        case 0xE5: push(hl()); ++pc; break;
        // A goes in the high byte and the flags in the low, so the POP at 329 puts A and F back.
        case 0xF5: push(uint16_t(a << 8 | f)); ++pc; break;
        case 0xC1: { const uint16_t w = pop(); b = uint8_t(w >> 8); c = uint8_t(w); ++pc; break; }
        case 0xD1: { const uint16_t w = pop(); d = uint8_t(w >> 8); e = uint8_t(w); ++pc; break; }
        case 0xE1: { const uint16_t w = pop(); h = uint8_t(w >> 8); l = uint8_t(w); ++pc; break; }
        // All eight bits are loaded into F, including ones no instruction here sets.
        case 0xF1: { const uint16_t w = pop(); a = uint8_t(w >> 8); f = uint8_t(w); ++pc; break; }
        // ---- arithmetic and logic
        BARE_EIGHT(BARE_ALU, 0x80) BARE_EIGHT(BARE_ALU, 0x88)
        BARE_EIGHT(BARE_ALU, 0x90) BARE_EIGHT(BARE_ALU, 0x98)
        BARE_EIGHT(BARE_ALU, 0xA0) BARE_EIGHT(BARE_ALU, 0xA8)
        BARE_EIGHT(BARE_ALU, 0xB0) BARE_EIGHT(BARE_ALU, 0xB8)
        BARE_ALUI(0xC6) BARE_ALUI(0xCE) BARE_ALUI(0xD6) BARE_ALUI(0xDE)
        BARE_ALUI(0xE6) BARE_ALUI(0xEE) BARE_ALUI(0xF6) BARE_ALUI(0xFE)
        BARE_INR(0x04) BARE_INR(0x0C) BARE_INR(0x14) BARE_INR(0x1C)
        BARE_INR(0x24) BARE_INR(0x2C) BARE_INR(0x34) BARE_INR(0x3C)
        BARE_DCR(0x05) BARE_DCR(0x0D) BARE_DCR(0x15) BARE_DCR(0x1D)
        BARE_DCR(0x25) BARE_DCR(0x2D) BARE_DCR(0x35) BARE_DCR(0x3D)
        case 0x03: if (++c == 0) ++b; ++pc; break;
        // Pair increments and decrements carry between the halves by hand: DE=00FFh becomes 0100h,
        // and DCX tests the old low byte, so 0100h becomes 00FFh. No flag changes.
        case 0x13: if (++e == 0) ++d; ++pc; break;
        case 0x23: if (++l == 0) ++h; ++pc; break;
        case 0x33: ++sp; ++pc; break;
        case 0x0B: if (c-- == 0) --b; ++pc; break;
        case 0x1B: if (e-- == 0) --d; ++pc; break;
        case 0x2B: if (l-- == 0) --h; ++pc; break;
        case 0x3B: --sp; ++pc; break;
        BARE_DAD(0x09) BARE_DAD(0x19) BARE_DAD(0x29) BARE_DAD(0x39)
        case 0x27: {
            // a0 keeps A from before the +06h, because the high-digit test uses it. For example
            // A=9Ah with AC and CY clear: 9Ah+06h=A0h sets AC, a0>99h adds 60h to give 00h with
            // CY, and Z and P are set.
            const uint8_t a0 = a;
            uint8_t fl = 0;
            if ((a & 0x0F) > 9 || (f & FAC)) { a = uint8_t(a + 0x06); fl |= FAC; }
            if (a0 > 0x99 || (f & FCY)) { a = uint8_t(a + 0x60); fl |= FCY; }
            setFlags(SZACPCY, uint8_t(fl | SzpTable[a]));
            ++pc;
            break;
        }
        // The rotates change only CY. RLC and RRC move the bit that leaves A into both the other
        // end of A and CY.
        case 0x07: { const uint8_t x = a >> 7; a = uint8_t(a << 1 | x); setFlags(FCY, x); ++pc; break; }
        case 0x0F: { const uint8_t x = a & 1u; a = uint8_t(a >> 1 | x << 7); setFlags(FCY, x); ++pc; break; }
        // RAL and RAR rotate through carry: A=80h with CY=1 gives A=01h and CY=1 for RAL.
        case 0x17: { const uint8_t x = a >> 7; a = uint8_t(a << 1 | (f & FCY)); setFlags(FCY, x); ++pc; break; }
        case 0x1F: { const uint8_t x = a & 1u; a = uint8_t(a >> 1 | (f & FCY) << 7); setFlags(FCY, x); ++pc; break; }
        // Complements A without touching any flag; the next two set and toggle carry alone.
        case 0x2F: a = uint8_t(~a); ++pc; break;
        case 0x37: f |= FCY; ++pc; break;
        case 0x3F: f ^= FCY; ++pc; break;
        // ---- branching
        case 0xC3: pc = imm16(); break;
        BARE_JCC(0xC2) BARE_JCC(0xCA) BARE_JCC(0xD2) BARE_JCC(0xDA)
        BARE_JCC(0xE2) BARE_JCC(0xEA) BARE_JCC(0xF2) BARE_JCC(0xFA)
        case 0xCD: push(uint16_t(pc + 3)); pc = imm16(); break;
        BARE_CCC(0xC4) BARE_CCC(0xCC) BARE_CCC(0xD4) BARE_CCC(0xDC)
        BARE_CCC(0xE4) BARE_CCC(0xEC) BARE_CCC(0xF4) BARE_CCC(0xFC)
        case 0xC9: pc = pop(); break;
        BARE_RCC(0xC0) BARE_RCC(0xC8) BARE_RCC(0xD0) BARE_RCC(0xD8)
        BARE_RCC(0xE0) BARE_RCC(0xE8) BARE_RCC(0xF0) BARE_RCC(0xF8)
        BARE_RST(0xC7) BARE_RST(0xCF) BARE_RST(0xD7) BARE_RST(0xDF)
        BARE_RST(0xE7) BARE_RST(0xEF) BARE_RST(0xF7) BARE_RST(0xFF)
        case 0xE9: pc = hl(); break;
        // ---- control
        case 0xFB: case 0xF3: // EI, DI: nothing here keeps interrupts
        // These advance one byte with no other effect, so a run through them continues rather than
        // stopping.
        case 0x00: case 0x08: case 0x10: case 0x18: case 0x28: case 0x38: // NOP, undefined
        case 0xCB: case 0xD9: case 0xDD: case 0xED: case 0xFD:
            ++pc;
            break;
        // Everything not listed above ends the run here.
        default: // HLT, IN, OUT, RIM, SIM
            goto out;
        }
    }
    // clang-format on
#undef BARE_MOV
#undef BARE_ALU
#undef BARE_EIGHT
#undef BARE_MVI
#undef BARE_INR
#undef BARE_DCR
#undef BARE_ALUI
#undef BARE_JCC
#undef BARE_CCC
#undef BARE_RCC
#undef BARE_RST
#undef BARE_DAD
// Both the count running out and the early exit reach this point, so the registers are always
// written back.
out:
    // The braced list follows TBareRegisters' member order A, B, C, D, E, H, L, F, SP, PC.
    regs = {a, b, c, d, e, h, l, f, sp, pc};
    return done;
}

} // namespace vantrix::bench
