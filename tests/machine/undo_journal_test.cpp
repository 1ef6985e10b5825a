/*
 * Checks that the undo journal takes a single step back completely: registers, ports, memory, the
 * change marks, interrupt control and the listing all return to what they were before the step.
 * MachineImage takes a copy of the machine before the step, and ExpectSameMachine compares the
 * machine with it after Undo. The other tests cover the depth limit, which SetMaxUndo clamps to
 * 0..999 and which takes effect at the next step. They also cover Trim, wrapping around the ring,
 * the port window refresh, the need for debug mode, and the rule that an undone OUT puts back
 * latches and the control word but never the port numbers or directions.
 */
#include "engine_fixture.h"

#include <functional>
#include <memory>

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

using Undo = EngineFixture;

// A snapshot of everything Undo must put back except InterruptControl, which the test checks
// separately. The 64 KiB memory copy is kept behind a unique_ptr so it lives on the heap, not in
// the struct.
struct MachineImage {
    TRegisterSet registers;
    TPortBlock ports;
    uint8_t changedRegisters, changedFlags;
    std::unique_ptr<std::array<uint8_t, 0x10000>> memory =
        std::make_unique<std::array<uint8_t, 0x10000>>();

    // Copies the registers, the port block and both change masks, then all 65536 memory bytes.
    explicit MachineImage(const TMachineState& m)
        : registers(m.Registers), ports(m.Ports), changedRegisters(m.ChangedRegisters),
          changedFlags(m.ChangedFlags) {
        std::copy_n(m.Memory.begin(), 0x10000, memory->begin());
    }
};

void ExpectSameMachine(const MachineImage& before, const TMachineState& m) {
    EXPECT_EQ(m.Registers, before.registers);
    EXPECT_EQ(m.Ports, before.ports);
    EXPECT_EQ(m.ChangedRegisters, before.changedRegisters);
    EXPECT_EQ(m.ChangedFlags, before.changedFlags);
    // Stops at the first byte that differs, so a broken memory restore gives one failure instead
    // of thousands.
    for (uint32_t a = 0; a < 0x10000; ++a)
        if (m.Memory[a] != (*before.memory)[a]) {
            ADD_FAILURE() << "memory at " << std::hex << a << " not restored";
            break;
        }
}

// bytes are placed from 2000h. prepare may be null; otherwise it runs after Start and before the
// snapshot, so what it sets is part of the state Undo must bring back.
struct UndoCase {
    const char* name;
    std::vector<uint8_t> bytes; // at 2000h
    std::function<void(TMachineState&)> prepare;
};

} // namespace

TEST_F(Undo, EveryInstructionClassIsTakenBackWhole) {
    // Builds a prepare that only loads HL with v.
    const auto hl = [](uint16_t v) { return [v](TMachineState& m) { m.SetPair(rpHL, v); }; };
    const std::vector<UndoCase> cases = {
        {"MVI A", {0x3E, 0x05}, nullptr},
        {"MOV M,A over code",
         {0x77},
         [](auto& m) {
             // Stores 3Eh into 2001h, the byte right after the instruction, so the step changes
             // code the listing shows and Undo has to restore it.
             m.SetPair(rpHL, 0x2001);
             m.Registers.A = 0x3E;
         }},
        {"MVI M", {0x36, 0xCD}, hl(0x2100)},
        {"INR M",
         {0x34},
         [](auto& m) {
             m.SetPair(rpHL, 0x2100);
             // FFh + 1 wraps to 00h, so the step changes the flags as well as the byte.
             m.Memory[0x2100] = 0xFF;
         }},
        {"DCR M", {0x35}, hl(0x2100)},
        {"STAX B",
         {0x02},
         [](auto& m) {
             m.SetPair(rpBC, 0x2100);
             m.Registers.A = 0x21;
         }},
        {"STAX D",
         {0x12},
         [](auto& m) {
             m.SetPair(rpDE, 0x2100);
             m.Registers.A = 0x21;
         }},
        {"STA over 12h",
         {0x32, 0x50, 0x20},
         [](auto& m) {
             m.Memory[0x2050] = 0x12;
             m.Registers.A = 0x3E;
         }},
        {"SHLD", {0x22, 0x50, 0x20}, hl(0x3E00)},
        {"SHLD FFFFh",
         {0x22, 0xFF, 0xFF},
         [](auto& m) {
             // With L stored at FFFFh, H goes to 0000h once the address wraps. Memory[0] is set so
             // that its restore can be seen.
             m.SetPair(rpHL, 0x1234);
             m.Memory[0] = 0x77;
         }},
        {"LHLD FFFFh", {0x2A, 0xFF, 0xFF}, [](auto& m) { m.Memory[0xFFFF] = 0x99; }},
        {"PUSH B at SP 0001h",
         {0xC5},
         [](auto& m) {
             // The two pushed bytes go to 0000h and FFFFh, across the wrap.
             m.Registers.SP = 0x0001;
             m.SetPair(rpBC, 0x3E12);
         }},
        {"PUSH PSW",
         {0xF5},
         [](auto& m) {
             m.Registers.A = 0xCD;
             m.Registers.F = 0xD7;
         }},
        {"POP H", {0xE1}, [](auto& m) { m.Memory[0x3000] = 0x11; }},
        {"CALL",
         {0xCD, 0x00, 0x21},
         [](auto& m) {
             // Start leaves SP at 3000h, as WalksBackThroughASteppedOverCall checks, so the return
             // address lands on 2FFEh and 2FFFh. Nonzero old bytes show that they come back.
             m.Memory[0x2FFE] = 0x44;
             m.Memory[0x2FFF] = 0x55;
         }},
        {"CZ taken", {0xCC, 0x00, 0x21}, [](auto& m) { m.Registers.F = 0x40; }},
        {"CZ not taken", {0xCC, 0x00, 0x21}, nullptr},
        {"RET", {0xC9}, [](auto& m) { m.Memory[0x3001] = 0x21; }},
        {"RST 1",
         {0xCF},
         [](auto& m) {
             m.Memory[0x2FFE] = 0x44;
             m.Memory[0x2FFF] = 0x55;
         }},
        {"XTHL", {0xE3}, hl(0x3EC3)},
        {"XTHL at FFFFh",
         {0xE3},
         [](auto& m) {
             // The exchanged stack word spans FFFFh and 0000h.
             m.Registers.SP = 0xFFFF;
             m.SetPair(rpHL, 0x3EC3);
         }},
        {"OUT 20h", {0xD3, 0x20}, [](auto& m) { m.Registers.A = 0x03; }},
        {"IN 22h", {0xDB, 0x22}, [](auto& m) { m.Ports.LatchB = 0x66; }},
        {"OUT undefined", {0xD3, 0x99}, nullptr},
        {"DAD H", {0x29}, hl(0x8000)},
        {"JMP", {0xC3, 0x00, 0x24}, nullptr},
        {"HLT", {0x76}, nullptr},
        {"undefined 08h", {0x08}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.ClearMemoryForCompile();
        for (size_t i = 0; i < c.bytes.size(); ++i)
            m.Memory[0x2000 + i] = c.bytes[i];
        Start(0x2000);
        if (c.prepare) c.prepare(m);
        // The listing is rebuilt after the bytes and prepare, so ExpectListingMatchesMemory at the
        // end compares against the state before the step.
        listing.BuildListing();
        // Starting from an empty journal means this step makes the only record, which the Count
        // check relies on.
        journal.Clear();
        // Nonzero marks check that Undo restores the marks as they were, not that it clears them.
        m.ChangedRegisters = 0x81;
        m.ChangedFlags = 0x10;
        const MachineImage before(m);
        const uint8_t interruptControl = m.InterruptControl;

        Step();
        // Overwritten after the step, so only Undo can bring back 81h and 10h.
        m.ChangedRegisters = 0x7E; // what the screen would have marked
        m.ChangedFlags = 0xC5;
        ASSERT_EQ(journal.Count(), 1);
        EXPECT_TRUE(journal.Undo());
        ExpectSameMachine(before, m);
        EXPECT_EQ(m.InterruptControl, interruptControl);
        EXPECT_EQ(journal.Count(), 0);
        EXPECT_EQ(Current().Address, 0x2000);
        ExpectListingMatchesMemory();
    }
}

// STA over the byte at 2050h changes the disassembly of that line. Undo must put the byte back and
// redraw the old text.
TEST_F(Undo, StaUndoShowsTheOldInstructionAgain) {
    Place(0x2000, {0x32, 0x50, 0x20});
    Place(0x2050, {0x12});
    Start(0x2000);
    m.Registers.A = 0x3E;
    const uint32_t line = listing.LineContaining(0x2050);
    const std::string oldText = listing.Line(line).Mnemonic;
    Step();
    EXPECT_NE(std::string(listing.Line(listing.LineContaining(0x2050)).Mnemonic), oldText);
    journal.Undo();
    EXPECT_EQ(m.Memory[0x2050], 0x12);
    EXPECT_EQ(std::string(listing.Line(listing.LineContaining(0x2050)).Mnemonic), oldText);
}

TEST_F(Undo, WalksBackThroughASteppedOverCall) {
    Place(0x2000, {0xCD, 0x00, 0x21});
    Place(0x2100, {0x3E, 0x01, 0xC9});
    Start(0x2000);
    // With Executing set, the loop keeps stepping while CallTracking stays set: CALL, MVI A,01h
    // and RET make three records and leave PC at 2003h.
    m.Executing = true;
    do
        ASSERT_EQ(Step(), srOk);
    while (m.CallTracking);
    EXPECT_EQ(journal.Count(), 3);
    EXPECT_EQ(m.Registers.PC, 0x2003);
    // Undo walks back in reverse order: the RET at 2102h, the MVI at 2100h, then the CALL at
    // 2000h, which also takes back the pushed return address and SP.
    const uint16_t pcs[] = {0x2102, 0x2100, 0x2000};
    for (uint16_t pc : pcs) {
        EXPECT_TRUE(journal.Undo());
        EXPECT_EQ(m.Registers.PC, pc);
        EXPECT_EQ(Current().Address, pc);
    }
    EXPECT_EQ(m.Registers.A, 0);
    EXPECT_EQ(m.Registers.SP, 0x3000);
    EXPECT_EQ(m.Memory[0x2FFE], 0);
    EXPECT_EQ(m.Memory[0x2FFF], 0);
}

// Five MVI steps with depth 3: only the last three come back, giving A = 4, 3, 2. A fourth Undo
// fails and leaves the registers untouched.
TEST_F(Undo, DepthLimitsWhatCanBeUndone) {
    Place(0x2000, {0x3E, 1, 0x3E, 2, 0x3E, 3, 0x3E, 4, 0x3E, 5});
    Start(0x2000);
    journal.SetMaxUndo(3);
    Steps(5);
    EXPECT_EQ(journal.Count(), 3);
    for (uint8_t a : {4, 3, 2}) {
        EXPECT_TRUE(journal.Undo());
        EXPECT_EQ(m.Registers.A, a);
    }
    const TRegisterSet before = m.Registers;
    EXPECT_FALSE(journal.Undo());
    EXPECT_EQ(m.Registers, before);
}

TEST_F(Undo, LowerDepthTakesEffectAtTheNextStep) {
    Place(0x2000, {0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C});
    Start(0x2000);
    Steps(10);
    // Lowering the depth does not drop records at once; the next step trims to the newest three.
    // With eleven INR A steps, A before step k is k-1, so the oldest kept record (step 9) saved A
    // = 8.
    journal.SetMaxUndo(3);
    EXPECT_EQ(journal.Count(), 10);
    Steps(1);
    EXPECT_EQ(journal.Count(), 3);
    EXPECT_EQ(journal.Record(0).SavedRegisters.A, 8);
    // Depth 0 records nothing and drops what is held, so no stale step can be undone.
    journal.SetMaxUndo(0);
    EXPECT_EQ(journal.Count(), 3);
    // Steps again from 2000h. With depth 0 that step records nothing and empties the journal.
    m.Registers.PC = 0x2000;
    listing.SyncListingToPC();
    Steps(1);
    EXPECT_EQ(journal.Count(), 0);
    EXPECT_FALSE(journal.Undo());
    // Out-of-range depths are clamped: 5000 to 999 and -1 to 0.
    journal.SetMaxUndo(5000);
    EXPECT_EQ(journal.MaxUndo(), 999);
    journal.SetMaxUndo(-1);
    EXPECT_EQ(journal.MaxUndo(), 0);
}

TEST_F(Undo, TrimKeepsTheNewestRecords) {
    for (uint16_t a = 0x2000; a < 0x2028; ++a)
        m.Memory[a] = 0x3C; // INR A
    Start(0x2000);
    Steps(40);
    journal.SetMaxUndo(10);
    // Forty INR A steps; keeping the newest ten leaves steps 31 to 40, whose saved A values are 30
    // to 39.
    journal.Trim();
    ASSERT_EQ(journal.Count(), 10);
    EXPECT_EQ(journal.Record(0).SavedRegisters.A, 30);
    EXPECT_EQ(journal.Record(9).SavedRegisters.A, 39);
    // Depth 0 trims nothing: the next step clears the journal.
    journal.SetMaxUndo(0);
    journal.Trim();
    EXPECT_EQ(journal.Count(), 10);
}

// 2500 records into a depth of 999 wrap the ring. Each record keeps BC = i, so the undos return i
// = 2499 down to 1501, and the 1000th undo fails.
TEST_F(Undo, FullJournalDiscardsTheOldestAcrossTheRing) {
    Start(0x2000);
    journal.SetMaxUndo(999);
    for (int i = 0; i < 2500; ++i) {
        m.Registers.B = uint8_t(i);
        m.Registers.C = uint8_t(i >> 8);
        journal.RecordStep(0x00, 0);
    }
    EXPECT_EQ(journal.Count(), 999);
    for (int i = 2499; i > 2499 - 999; --i) {
        ASSERT_TRUE(journal.Undo());
        ASSERT_EQ(m.Registers.B | m.Registers.C << 8, i & 0xFFFF);
    }
    EXPECT_FALSE(journal.Undo());
}

// MVI A,00h then OUT 20h sets port A to input. Undoing the OUT refreshes only the shown port
// values, once, and not the whole window. Once portsVisible is false, undoing the re-run OUT
// refreshes nothing.
TEST_F(Undo, PortStepRefreshesTheVisibleWindowValuesOnly) {
    Place(0x2000, {0x3E, 0x00, 0xD3, 0x20, 0xDB, 0x20});
    Start(0x2000);
    const TPortBlock before = m.Ports;
    Steps(2);
    EXPECT_EQ(m.Ports.AIsInput, 1);
    refreshAll = showValues = 0;
    EXPECT_TRUE(journal.Undo());
    EXPECT_EQ(m.Ports, before);
    EXPECT_EQ(showValues, 1);
    EXPECT_EQ(refreshAll, 0);
    portsVisible = false;
    Steps(1);
    EXPECT_TRUE(journal.Undo());
    EXPECT_EQ(showValues, 1);
}

// An empty journal gives false and only syncs the current line. Outside debug mode Undo also gives
// false and leaves both A and the record alone.
TEST_F(Undo, NeedsDebugModeAndNothingElseWithEmptyJournal) {
    Place(0x2000, {0x3E, 0x05});
    Start(0x2000);
    EXPECT_FALSE(journal.Undo()); // empty: only the line sync
    EXPECT_EQ(Current().Address, 0x2000);
    Steps(1);
    m.DebugModeActive = false;
    EXPECT_FALSE(journal.Undo());
    EXPECT_EQ(m.Registers.A, 5);
    EXPECT_EQ(journal.Count(), 1);
}

// Undo puts back the latch or the control word an OUT set, never the port configuration:
// numbers and directions chosen in the options after the step stay.
TEST_F(Undo, PutsBackWhatOutSetAndLeavesThePortConfiguration) {
    // MVI A,55h; OUT 21h (latch A); MVI A,02h; OUT 20h (control: A input, B output, C input)
    Place(0x2000, {0x3E, 0x55, 0xD3, 0x21, 0x3E, 0x02, 0xD3, 0x20});
    // start holds the port block before any step; want follows it with the moved numbers applied.
    Start(0x2000);
    const TPortBlock start = m.Ports;
    Steps(4);
    ASSERT_EQ(m.Ports.LatchA, 0x55);
    ASSERT_EQ(m.Ports.ControlWord, 0x02);
    ASSERT_EQ(m.Ports.AIsInput, 1);

    // The options move every port.
    const auto moveNumbers = [](TPortBlock& p) {
        p.ControlPort = 0x40, p.PortA = 0x41, p.PortB = 0x42, p.PortC = 0x43;
        p.TimerLsbPort = 0x44, p.TimerMsbPort = 0x45;
    };
    moveNumbers(m.Ports);
    TPortBlock want = start;
    moveNumbers(want);
    // Only the OUT 20h is undone first, so latch A keeps the 55h the earlier OUT wrote.
    want.LatchA = 0x55;

    EXPECT_TRUE(journal.Undo()); // OUT 20h: the control word and its directions come back
    EXPECT_EQ(m.Ports, want);

    // A direction changed after the steps survives every later undo, because undoing the MVI
    // touches no port value.
    m.Ports.CIsInput = 1; // the options turn port C to input
    want.CIsInput = 1;
    EXPECT_TRUE(journal.Undo()); // MVI: no port value at all
    EXPECT_EQ(m.Ports, want);

    EXPECT_TRUE(journal.Undo()); // OUT 21h: only latch A
    // Undoing OUT 21h puts back the latch value from before the steps, which is 0.
    want.LatchA = 0;
    EXPECT_EQ(m.Ports, want);
}

// Latch ports: Undo of an OUT puts the old byte and use marks back; Undo of the first IN
// takes its read mark back.
TEST_F(Undo, PutsBackTheLatchPortsByteAndMarks) {
    // MVI A,11h; OUT 80h; MVI A,22h; OUT 80h; IN 81h
    Place(0x2000, {0x3E, 0x11, 0xD3, 0x80, 0x3E, 0x22, 0xD3, 0x80, 0xDB, 0x81});
    // Switches to latch ports, where each port number has its own value and use marks.
    m.OtherPorts = TOtherPorts::opLatches;
    Start(0x2000);
    // Port 81h gets input 99h, which marks it as given. The first IN adds the read mark, and
    // undoing it must take only that mark away.
    GiveLatchInput(m, 0x81, 0x99);
    Steps(5);
    EXPECT_EQ(m.Latches.Value[0x80], 0x22);
    EXPECT_EQ(m.Registers.A, 0x99);
    EXPECT_EQ(m.Latches.Use[0x81], TPortLatches::puGiven | TPortLatches::puRead);

    // Resets the fixture's counter so that the two port undos can be counted as two value
    // refreshes.
    showValues = 0;
    EXPECT_TRUE(journal.Undo()); // IN 81h
    EXPECT_EQ(m.Registers.A, 0x22);
    EXPECT_EQ(m.Latches.Use[0x81], TPortLatches::puGiven);
    EXPECT_EQ(m.Latches.Value[0x81], 0x99);
    EXPECT_TRUE(journal.Undo()); // OUT 80h: 11h again
    EXPECT_EQ(m.Latches.Value[0x80], 0x11);
    EXPECT_EQ(m.Latches.Use[0x80], TPortLatches::puWritten);
    EXPECT_EQ(showValues, 2);
    // Takes back MVI A,22h. The next undo takes back the first OUT, which leaves port 80h with no
    // value and no marks.
    EXPECT_TRUE(journal.Undo());
    EXPECT_TRUE(journal.Undo()); // the first OUT: the port was never used
    EXPECT_EQ(m.Latches.Value[0x80], 0x00);
    EXPECT_EQ(m.Latches.Use[0x80], 0);
    // Running MVI A,11h and OUT 80h again writes 11h as before.
    Steps(2);
    EXPECT_EQ(m.Latches.Value[0x80], 0x11);
}
