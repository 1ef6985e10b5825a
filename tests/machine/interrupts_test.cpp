// The interrupt inputs, one group of cases per rule of the chip.
#include "core/machine/interrupts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vantrix;

namespace {

using K = TInterruptKind;
constexpr uint8_t IE = InterruptEnable;

std::optional<K> Accepted(const TInterruptLines& l, uint8_t ic) {
    return AcceptedInterrupt(l, ic);
}

} // namespace

TEST(Interrupts, NothingRaisedLeavesRimAndSimAsBefore) {
    TInterruptLines lines;
    for (unsigned ic = 0; ic < 16; ++ic) {
        EXPECT_EQ(ReadInterruptMask(lines, uint8_t(ic)), ic);
        EXPECT_FALSE(Accepted(lines, uint8_t(ic)));
    }
    // Halt and EI bookkeeping alone make nothing pending.
    InstructionExecuted(lines, 0x76, 0x2000);
    EXPECT_FALSE(Accepted(lines, IE));
    EXPECT_EQ(ReadInterruptMask(lines, 0x0F), 0x0F);
    // SIM: masks only with MSE, as before.
    uint8_t ic = 0;
    SetInterruptMask(lines, ic, 0x0F);
    EXPECT_EQ(ic, 0x07);
    SetInterruptMask(lines, ic, 0x08);
    EXPECT_EQ(ic, 0x00);
    SetInterruptMask(lines, ic, 0x05); // no MSE
    EXPECT_EQ(ic, 0x00);
}

TEST(Interrupts, PriorityAndMasks) {
    struct Case {
        const char* name;
        std::vector<K> raised;
        uint8_t control;
        std::optional<K> taken;
    };
    const Case cases[] = {
        {"all, IE on", {K::ikIntr, K::ikRst55, K::ikRst65, K::ikRst75, K::ikTrap}, IE, K::ikTrap},
        {"TRAP ignores IE", {K::ikTrap}, 0, K::ikTrap},
        {"TRAP ignores masks", {K::ikTrap}, 0x07, K::ikTrap},
        {"7.5 over 6.5", {K::ikRst65, K::ikRst75}, IE, K::ikRst75},
        {"6.5 over 5.5", {K::ikRst55, K::ikRst65}, IE, K::ikRst65},
        {"5.5 over INTR", {K::ikIntr, K::ikRst55}, IE, K::ikRst55},
        {"7.5 masked", {K::ikRst75, K::ikRst65}, IE | MaskRst75, K::ikRst65},
        {"6.5 masked", {K::ikRst65, K::ikRst55}, IE | MaskRst65, K::ikRst55},
        {"5.5 masked", {K::ikRst55}, IE | MaskRst55, std::nullopt},
        {"INTR has no mask bit", {K::ikIntr}, IE | 0x07, K::ikIntr},
        {"IE off", {K::ikRst75, K::ikRst65, K::ikRst55, K::ikIntr}, 0x00, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInterruptLines lines;
        for (K k : c.raised)
            RaiseInterrupt(lines, k, 0xEF);
        EXPECT_EQ(Accepted(lines, c.control), c.taken);
    }
}

TEST(Interrupts, TrapNeedsAnEdgeAndAHighLevel) {
    TInterruptLines lines;
    SetInterruptPin(lines, K::ikTrap, true);
    EXPECT_EQ(Accepted(lines, 0), K::ikTrap);
    // The level dropped before the processor looked: nothing is taken.
    SetInterruptPin(lines, K::ikTrap, false);
    EXPECT_FALSE(Accepted(lines, 0));
    SetInterruptPin(lines, K::ikTrap, true);
    uint8_t ic = 0;
    const TInterruptAcknowledge ack = AcknowledgeInterrupt(lines, ic, K::ikTrap, 0x2005);
    EXPECT_EQ(ack.Vector, 0x24);
    EXPECT_EQ(ack.ReturnAddress, 0x2005);
    // Still high after it was taken: no second TRAP without a new edge.
    EXPECT_TRUE(lines.TrapPin);
    EXPECT_FALSE(Accepted(lines, 0));
    SetInterruptPin(lines, K::ikTrap, true);
    EXPECT_FALSE(Accepted(lines, 0));
    SetInterruptPin(lines, K::ikTrap, false);
    SetInterruptPin(lines, K::ikTrap, true);
    EXPECT_EQ(Accepted(lines, 0), K::ikTrap);
    // Raised from the window: a pulse that drops once taken, and can be raised again.
    TInterruptLines raised;
    RaiseInterrupt(raised, K::ikTrap);
    AcknowledgeInterrupt(raised, ic, K::ikTrap, 0);
    EXPECT_FALSE(raised.TrapPin);
    RaiseInterrupt(raised, K::ikTrap);
    EXPECT_EQ(Accepted(raised, 0), K::ikTrap);
}

TEST(Interrupts, Rst75LatchSetByAnEdgeClearedBySimOrTaking) {
    TInterruptLines lines;
    uint8_t ic = IE | MaskRst75;
    // Latched while masked; RIM shows it pending.
    SetInterruptPin(lines, K::ikRst75, true);
    SetInterruptPin(lines, K::ikRst75, false);
    EXPECT_FALSE(Accepted(lines, ic));
    EXPECT_EQ(ReadInterruptMask(lines, ic), 0x40 | IE | MaskRst75);
    // Unmasking takes the remembered edge.
    SetInterruptMask(lines, ic, 0x08);
    EXPECT_EQ(Accepted(lines, ic), K::ikRst75);
    // SIM with R7.5 clears the latch, also without MSE (masks unchanged).
    SetInterruptMask(lines, ic, 0x10);
    EXPECT_EQ(ic, IE);
    EXPECT_FALSE(Accepted(lines, ic));
    // A pin held high gives one request only.
    SetInterruptPin(lines, K::ikRst75, true);
    const TInterruptAcknowledge ack = AcknowledgeInterrupt(lines, ic, K::ikRst75, 0x2000);
    EXPECT_EQ(ack.Vector, 0x3C);
    EXPECT_FALSE(lines.Rst75Latch);
    ic = IE;
    SetInterruptPin(lines, K::ikRst75, true);
    EXPECT_FALSE(Accepted(lines, ic));
}

TEST(Interrupts, Rst65And55FollowTheirLevel) {
    struct Case {
        K kind;
        uint8_t rimBit;
        uint16_t vector;
    };
    for (const Case c : {Case{K::ikRst65, 0x20, 0x34}, Case{K::ikRst55, 0x10, 0x2C}}) {
        SCOPED_TRACE(InterruptName(c.kind));
        TInterruptLines lines;
        SetInterruptPin(lines, c.kind, true);
        // Pending shows in RIM whatever the mask; the mask only keeps it from being taken.
        EXPECT_EQ(ReadInterruptMask(lines, 0x07), c.rimBit | 0x07);
        EXPECT_FALSE(Accepted(lines, IE | 0x07));
        EXPECT_EQ(Accepted(lines, IE), c.kind);
        SetInterruptPin(lines, c.kind, false); // dropped before it was taken: gone
        EXPECT_FALSE(Accepted(lines, IE));
        EXPECT_EQ(ReadInterruptMask(lines, 0), 0);
        // Held by a raise until taken, then dropped.
        RaiseInterrupt(lines, c.kind);
        uint8_t ic = IE;
        EXPECT_EQ(AcknowledgeInterrupt(lines, ic, c.kind, 0x2000).Vector, c.vector);
        EXPECT_FALSE(Accepted(lines, IE));
    }
}

TEST(Interrupts, IntrTakesTheRestartOnTheBus) {
    struct Case {
        uint8_t opcode;
        uint16_t vector;
    };
    for (const Case c : {Case{0xC7, 0x00}, Case{0xCF, 0x08}, Case{0xEF, 0x28}, Case{0xFF, 0x38},
                         Case{0x00, 0x38}}) { // not a restart: RST 7
        TInterruptLines lines;
        RaiseInterrupt(lines, K::ikIntr, c.opcode);
        uint8_t ic = IE;
        EXPECT_EQ(AcknowledgeInterrupt(lines, ic, K::ikIntr, 0x2000).Vector, c.vector)
            << std::hex << int(c.opcode);
        EXPECT_FALSE(lines.IntrPin);
    }
}

TEST(Interrupts, TakingAnInterruptClearsIe) {
    for (K kind : {K::ikTrap, K::ikRst75, K::ikRst65, K::ikRst55, K::ikIntr}) {
        SCOPED_TRACE(InterruptName(kind));
        TInterruptLines lines;
        RaiseInterrupt(lines, kind, 0xFF);
        uint8_t ic = IE | MaskRst55;
        AcknowledgeInterrupt(lines, ic, kind, 0x2000);
        EXPECT_EQ(ic, MaskRst55);
    }
    // After TRAP the first RIM reads IE as it was before the TRAP, later ones the live IE.
    TInterruptLines lines;
    RaiseInterrupt(lines, K::ikTrap);
    uint8_t ic = IE;
    AcknowledgeInterrupt(lines, ic, K::ikTrap, 0x2000);
    EXPECT_EQ(ReadInterruptMask(lines, ic), IE);
    EXPECT_EQ(ReadInterruptMask(lines, ic), 0);
}

TEST(Interrupts, EiEnablesAfterTheNextInstruction) {
    TInterruptLines lines;
    RaiseInterrupt(lines, K::ikRst65);
    InstructionExecuted(lines, 0xFB, 0x2000); // EI
    EXPECT_FALSE(Accepted(lines, IE));
    // TRAP does not wait for the EI delay.
    RaiseInterrupt(lines, K::ikTrap);
    EXPECT_EQ(Accepted(lines, IE), K::ikTrap);
    SetInterruptPin(lines, K::ikTrap, false);
    InstructionExecuted(lines, 0xFB, 0x2001); // a second EI keeps the delay
    EXPECT_FALSE(Accepted(lines, IE));
    InstructionExecuted(lines, 0xC9, 0x2002); // the instruction after EI
    EXPECT_EQ(Accepted(lines, IE), K::ikRst65);
}

TEST(Interrupts, HaltIsLeftAfterTheHlt) {
    struct Case {
        const char* name;
        uint16_t haltAt, pc, returnAddress;
    };
    const Case cases[] = {
        {"halted on the HLT", 0x2003, 0x2003, 0x2004},
        {"PC moved away from the HLT", 0x2003, 0x2100, 0x2100},
        {"HLT at FFFFh", 0xFFFF, 0xFFFF, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInterruptLines lines;
        InstructionExecuted(lines, 0x76, c.haltAt);
        RaiseInterrupt(lines, K::ikRst55);
        uint8_t ic = IE;
        EXPECT_EQ(AcknowledgeInterrupt(lines, ic, K::ikRst55, c.pc).ReturnAddress, c.returnAddress);
        EXPECT_FALSE(lines.Halted);
    }
    // Another instruction after the HLT: not halted any more.
    TInterruptLines lines;
    InstructionExecuted(lines, 0x76, 0x2003);
    InstructionExecuted(lines, 0x00, 0x2003);
    RaiseInterrupt(lines, K::ikRst55);
    uint8_t ic = IE;
    EXPECT_EQ(AcknowledgeInterrupt(lines, ic, K::ikRst55, 0x2003).ReturnAddress, 0x2003);
}

TEST(Interrupts, RimOnceInUse) {
    struct Case {
        const char* name;
        void (*prepare)(TInterruptLines&);
        uint8_t control, rim;
    };
    const Case cases[] = {
        {"SID only", [](TInterruptLines& l) { SetSerialInput(l, true); }, 0x0A, 0x8A},
        {"SID low", [](TInterruptLines& l) { SetSerialInput(l, false); }, 0x0F, 0x0F},
        {"7.5 latched", [](TInterruptLines& l) { RaiseInterrupt(l, K::ikRst75); }, 0x04, 0x44},
        {"6.5 and 5.5 high",
         [](TInterruptLines& l) {
             RaiseInterrupt(l, K::ikRst65);
             RaiseInterrupt(l, K::ikRst55);
         },
         0x08, 0x38},
        {"INTR and TRAP are not shown",
         [](TInterruptLines& l) {
             RaiseInterrupt(l, K::ikIntr, 0xFF);
             RaiseInterrupt(l, K::ikTrap);
         },
         0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInterruptLines lines;
        c.prepare(lines);
        EXPECT_EQ(ReadInterruptMask(lines, c.control), c.rim);
    }
}

TEST(Interrupts, SimSerialOutput) {
    struct Case {
        uint8_t a;
        bool sodBefore, sodAfter;
    };
    for (const Case c : {Case{0xC0, false, true}, Case{0x40, true, false}, Case{0x80, false, false},
                         Case{0x80, true, true}}) {
        TInterruptLines lines;
        lines.Sod = c.sodBefore;
        uint8_t ic = 0x05;
        SetInterruptMask(lines, ic, c.a);
        EXPECT_EQ(lines.Sod, c.sodAfter) << std::hex << int(c.a);
        EXPECT_EQ(ic, 0x05); // no MSE: masks unchanged
    }
}
