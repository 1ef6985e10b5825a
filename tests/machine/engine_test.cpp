/*
 * Tests the execution engine one instruction or one short program at a time on the debugger-wired
 * fixture. RunCases drives the table-driven tests: for each case it places bytes at 2000h, starts,
 * lets prepare set up state, rebuilds the listing and steps once. It then checks the case's
 * expectations, that PC and the listing's current line moved together, and that the listing still
 * shows memory. The remaining tests build small programs by hand. They cover condition codes,
 * wraparound at FFFFh and the limit results, call tracking during Step Over, SIM/RIM/EI/DI,
 * self-modifying code, undefined opcodes, HLT, port errors, register snapshots and the
 * StepStarting hook.
 */
#include "engine_fixture.h"

#include "core/machine/alu.h"

#include <functional>
#include <string>

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

// Short names for the flag masks, OR-ed together in the expected F values below.
constexpr uint8_t S = FlagS, Z = FlagZ, AC = FlagAC, P = FlagP, CY = FlagCY;

// One instruction at 2000h with SP 3000h: prepare, execute, check.
struct InstructionCase {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* name;
    std::vector<uint8_t> bytes;
    // May be null; RunCases only calls it when set.
    std::function<void(TMachineState&)> prepare;
    std::function<void(const TMachineState&)> check;
    // Where PC, and so the listing's current line, must be after the step.
    uint16_t pcAfter;
};

using Engine = EngineFixture;

void RunCases(Engine& f, const std::vector<InstructionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case keeps a previous case's bytes, such as the stack or 2100h, from
        // leaking into this one.
        f.m.ClearMemoryForCompile();
        for (size_t i = 0; i < c.bytes.size(); ++i)
            f.m.Memory[0x2000 + i] = c.bytes[i];
        f.Start(0x2000);
        if (c.prepare) c.prepare(f.m);
        // Start already built the listing, but prepare may write memory the listing displays, such
        // as the byte at 2001h in the INR M case.
        f.listing.BuildListing(); // shows what prepare placed
        // Guards that the case's bytes decode as exactly one listing line, so the step runs the
        // intended instruction.
        ASSERT_EQ(f.Current().Length, c.bytes.size());
        EXPECT_EQ(f.Step(), srOk);
        c.check(f.m);
        EXPECT_EQ(f.m.Registers.PC, c.pcAfter);
        EXPECT_EQ(f.Current().Address, c.pcAfter);
        // Every memory write the step made must be reflected in the listing's bytes.
        f.ExpectListingMatchesMemory();
    }
}

} // namespace

TEST_F(Engine, DataTransfer) {
    const std::vector<InstructionCase> cases = {
        {"C3 00 30 jumps", {0xC3, 0x00, 0x30}, nullptr, [](auto&) {}, 0x3000},
        {"3E 05 loads A",
         {0x3E, 0x05},
         nullptr,
         [](auto& m) { EXPECT_EQ(m.Registers.A, 0x05); },
         0x2002},
        {"MOV B,C",
         {0x41},
         [](auto& m) { m.Registers.C = 7; },
         [](auto& m) { EXPECT_EQ(m.Registers.B, 7); },
         0x2001},
        {"MOV A,M",
         {0x7E},
         [](auto& m) {
             // 2100h is away from the instruction bytes, so M is plain data here.
             m.SetPair(rpHL, 0x2100);
             m.Memory[0x2100] = 0x33;
         },
         [](auto& m) { EXPECT_EQ(m.Registers.A, 0x33); },
         0x2001},
        {"MOV M,B",
         {0x70},
         [](auto& m) {
             m.SetPair(rpHL, 0x2100);
             m.Registers.B = 9;
         },
         [](auto& m) { EXPECT_EQ(m.Memory[0x2100], 9); },
         0x2001},
        {"MVI M",
         {0x36, 0x3E},
         [](auto& m) { m.SetPair(rpHL, 0x2100); },
         [](auto& m) { EXPECT_EQ(m.Memory[0x2100], 0x3E); },
         0x2002},
        {"LXI H",
         {0x21, 0x34, 0x12},
         nullptr,
         [](auto& m) { EXPECT_EQ(m.Pair(rpHL), 0x1234); },
         0x2003},
        {"LXI SP",
         {0x31, 0x00, 0x40},
         nullptr,
         [](auto& m) { EXPECT_EQ(m.Registers.SP, 0x4000); },
         0x2003},
        {"LDAX D",
         {0x1A},
         [](auto& m) {
             m.SetPair(rpDE, 0x2100);
             m.Memory[0x2100] = 0x44;
         },
         [](auto& m) { EXPECT_EQ(m.Registers.A, 0x44); },
         0x2001},
        {"STAX B",
         {0x02},
         [](auto& m) {
             m.SetPair(rpBC, 0x2100);
             m.Registers.A = 0x55;
         },
         [](auto& m) { EXPECT_EQ(m.Memory[0x2100], 0x55); },
         0x2001},
        {"STA",
         {0x32, 0x50, 0x20},
         [](auto& m) { m.Registers.A = 0x21; },
         [](auto& m) { EXPECT_EQ(m.Memory[0x2050], 0x21); },
         0x2003},
        {"LDA",
         {0x3A, 0x50, 0x20},
         [](auto& m) { m.Memory[0x2050] = 0x66; },
         [](auto& m) { EXPECT_EQ(m.Registers.A, 0x66); },
         0x2003},
        {"LHLD",
         {0x2A, 0x50, 0x20},
         [](auto& m) {
             // Little-endian: the low byte at 2050h goes to L, the high byte at 2051h to H.
             m.Memory[0x2050] = 0x34;
             m.Memory[0x2051] = 0x12;
         },
         [](auto& m) { EXPECT_EQ(m.Pair(rpHL), 0x1234); },
         0x2003},
        {"SHLD writes both bytes",
         {0x22, 0x50, 0x20},
         // Low byte 00h over 00h leaves its line as it was; the high byte must still show.
         [](auto& m) { m.SetPair(rpHL, 0x3E00); },
         [](auto& m) {
             EXPECT_EQ(m.Memory[0x2050], 0x00);
             EXPECT_EQ(m.Memory[0x2051], 0x3E);
         },
         0x2003},
        {"XCHG",
         {0xEB},
         [](auto& m) {
             m.SetPair(rpHL, 0x1111);
             m.SetPair(rpDE, 0x2222);
         },
         [](auto& m) {
             EXPECT_EQ(m.Pair(rpHL), 0x2222);
             EXPECT_EQ(m.Pair(rpDE), 0x1111);
         },
         0x2001},
        {"XTHL",
         {0xE3},
         [](auto& m) {
             // SP stays 3000h, so XTHL swaps HL with the two bytes at 3000h and 3001h.
             m.SetPair(rpHL, 0xABCD);
             m.Memory[0x3000] = 0x34;
             m.Memory[0x3001] = 0x12;
         },
         [](auto& m) {
             EXPECT_EQ(m.Pair(rpHL), 0x1234);
             EXPECT_EQ(m.Memory[0x3000], 0xCD);
             EXPECT_EQ(m.Memory[0x3001], 0xAB);
             EXPECT_EQ(m.Registers.SP, 0x3000);
         },
         0x2001},
        {"SPHL",
         {0xF9},
         [](auto& m) { m.SetPair(rpHL, 0x4321); },
         [](auto& m) { EXPECT_EQ(m.Registers.SP, 0x4321); },
         0x2001},
        {"PUSH B",
         {0xC5},
         [](auto& m) { m.SetPair(rpBC, 0x1234); },
         [](auto& m) {
             // PUSH lowers SP by two, with the high byte at the higher address: B at 2FFFh, C at
             // 2FFEh.
             EXPECT_EQ(m.Registers.SP, 0x2FFE);
             EXPECT_EQ(m.Memory[0x2FFF], 0x12);
             EXPECT_EQ(m.Memory[0x2FFE], 0x34);
         },
         0x2001},
        {"PUSH PSW",
         {0xF5},
         [](auto& m) {
             // For PSW, A is the high byte and F the low byte of the pair.
             m.Registers.A = 0xAA;
             m.Registers.F = 0x55;
         },
         [](auto& m) {
             EXPECT_EQ(m.Memory[0x2FFF], 0xAA);
             EXPECT_EQ(m.Memory[0x2FFE], 0x55);
         },
         0x2001},
        {"POP D",
         {0xD1},
         [](auto& m) {
             // POP reads low then high from SP and raises SP by two.
             m.Memory[0x3000] = 0x34;
             m.Memory[0x3001] = 0x12;
         },
         [](auto& m) {
             EXPECT_EQ(m.Pair(rpDE), 0x1234);
             EXPECT_EQ(m.Registers.SP, 0x3002);
         },
         0x2001},
        {"PCHL", {0xE9}, [](auto& m) { m.SetPair(rpHL, 0x2400); }, [](auto&) {}, 0x2400},
    };
    RunCases(*this, cases);
}

TEST_F(Engine, ArithmeticLogicAndControl) {
    // a, aF and setA build the check and prepare functions that most cases share. setA's B and F
    // default to 0.
    const auto a = [](uint8_t v) { return [v](auto& m) { EXPECT_EQ(m.Registers.A, v); }; };
    const auto aF = [](uint8_t v, uint8_t f) {
        return [v, f](auto& m) {
            EXPECT_EQ(m.Registers.A, v);
            EXPECT_EQ(m.Registers.F, f);
        };
    };
    const auto setA = [](uint8_t v, uint8_t b = 0, uint8_t f = 0) {
        return [=](auto& m) {
            m.Registers.A = v;
            m.Registers.B = b;
            m.Registers.F = f;
        };
    };
    // Worked example, ADD B: 3Ah + C6h = 100h leaves A = 00h with Z, CY and P (zero has even
    // parity). Ah + 6h = 10h carries out of bit 3, so AC is set too.
    const std::vector<InstructionCase> cases = {
        {"ADD B", {0x80}, setA(0x3A, 0xC6), aF(0x00, Z | AC | P | CY), 0x2001},
        {"ADC M",
         {0x8E},
         [](auto& m) {
             // FFh plus CY wraps A to 00h as long as the byte at 2100h is 00h, which the expected
             // result relies on.
             m.Registers.A = 0xFF;
             m.Registers.F = CY;
             m.SetPair(rpHL, 0x2100);
         },
         aF(0x00, Z | AC | P | CY),
         0x2001},
        {"SUB B", {0x90}, setA(0x10, 0x01), aF(0x0F, AC | P), 0x2001},
        {"SBB B", {0x98}, setA(0x00, 0x00, CY), aF(0xFF, S | AC | P | CY), 0x2001},
        {"ANA B", {0xA0}, setA(0xF0, 0x0F, CY | AC), aF(0x00, Z | P), 0x2001},
        {"XRA A", {0xAF}, setA(0x5A), aF(0x00, Z | P), 0x2001},
        {"ORA B", {0xB0}, setA(0x01, 0x02, CY), aF(0x03, P), 0x2001},
        {"CMP B", {0xB8}, setA(0x05, 0x07), aF(0x05, S | AC | CY), 0x2001},
        {"ADI", {0xC6, 0x01}, setA(0x7F), aF(0x80, S | AC), 0x2002},
        {"ACI", {0xCE, 0x00}, setA(0x01, 0, CY), aF(0x02, 0), 0x2002},
        {"SUI", {0xD6, 0x01}, setA(0x01), aF(0x00, Z | P), 0x2002},
        {"SBI", {0xDE, 0x01}, setA(0x03, 0, CY), aF(0x01, 0), 0x2002},
        {"ANI", {0xE6, 0x0F}, setA(0x3C), aF(0x0C, P), 0x2002},
        {"XRI", {0xEE, 0xFF}, setA(0x0F), aF(0xF0, S | P), 0x2002},
        {"ORI", {0xF6, 0x80}, setA(0x00, 0, CY), aF(0x80, S), 0x2002},
        {"CPI", {0xFE, 0x05}, setA(0x05), aF(0x05, Z | P), 0x2002},
        {"INR B keeps CY",
         {0x04},
         setA(0, 0xFF, CY),
         [](auto& m) {
             // INR leaves CY alone: FFh + 1 gives 00h with Z, AC and P, and the CY set beforehand
             // survives.
             EXPECT_EQ(m.Registers.B, 0);
             EXPECT_EQ(m.Registers.F, Z | AC | P | CY);
         },
         0x2001},
        {"DCR M",
         {0x35},
         [](auto& m) {
             m.SetPair(rpHL, 0x2100);
             m.Memory[0x2100] = 0x10;
         },
         [](auto& m) {
             EXPECT_EQ(m.Memory[0x2100], 0x0F);
             EXPECT_EQ(m.Registers.F, AC | P);
         },
         0x2001},
        {"INR M becomes an opcode",
         {0x34},
         [](auto& m) {
             // HL points into this very instruction's following byte, turning 3Dh into 3Eh.
             // RunCases then checks that the listing shows the new byte.
             m.SetPair(rpHL, 0x2001);
             m.Memory[0x2001] = 0x3D;
         },
         [](auto& m) { EXPECT_EQ(m.Memory[0x2001], 0x3E); },
         0x2001},
        {"INX SP wraps",
         {0x33},
         [](auto& m) {
             // 16-bit increments wrap FFFFh to 0000h and touch no flags.
             m.Registers.SP = 0xFFFF;
             m.Registers.F = 0;
         },
         [](auto& m) {
             EXPECT_EQ(m.Registers.SP, 0);
             EXPECT_EQ(m.Registers.F, 0);
         },
         0x2001},
        {"DCX D wraps", {0x1B}, nullptr, [](auto& m) { EXPECT_EQ(m.Pair(rpDE), 0xFFFF); }, 0x2001},
        {"DAD SP",
         {0x39},
         [](auto& m) {
             // HL F000h + SP 3000h = 12000h, so HL keeps 2000h and CY is set. DAD leaves Z as it
             // was.
             m.SetPair(rpHL, 0xF000);
             m.Registers.F = Z;
         },
         [](auto& m) {
             EXPECT_EQ(m.Pair(rpHL), 0x2000);
             EXPECT_EQ(m.Registers.F, Z | CY);
         },
         0x2001},
        {"DAD H",
         {0x29},
         [](auto& m) { m.SetPair(rpHL, 0x1234); },
         [](auto& m) { EXPECT_EQ(m.Pair(rpHL), 0x2468); },
         0x2001},
        {"DAA", {0x27}, setA(0x9B), aF(0x01, AC | CY), 0x2001},
        {"RLC", {0x07}, setA(0x81), aF(0x03, CY), 0x2001},
        {"RRC", {0x0F}, setA(0x01), aF(0x80, CY), 0x2001},
        {"RAL", {0x17}, setA(0x80), aF(0x00, CY), 0x2001},
        {"RAR", {0x1F}, setA(0x01, 0, CY), aF(0x80, CY), 0x2001},
        {"CMA", {0x2F}, setA(0x0F, 0, Z), aF(0xF0, Z), 0x2001},
        {"STC", {0x37}, setA(0, 0, Z), aF(0, Z | CY), 0x2001},
        {"CMC", {0x3F}, setA(0, 0, CY | 0x2A), aF(0, 0x2A), 0x2001},
        {"NOP", {0x00}, setA(0x12), a(0x12), 0x2001},
        {"POP PSW loads all bits of F",
         {0xF1},
         [](auto& m) {
             // F takes FFh as popped, spare bits included, and A takes 42h.
             m.Memory[0x3000] = 0xFF;
             m.Memory[0x3001] = 0x42;
         },
         aF(0x42, 0xFF),
         0x2001},
    };
    RunCases(*this, cases);
}

TEST_F(Engine, PopPswSpareBitsSurviveArithmetic) {
    // POP PSW loads F = FFh and A = 00h from 3000h, then ADI 01 recomputes only the five flag
    // bits.
    Place(0x2000, {0xF1, 0xC6, 0x01}); // POP PSW; ADI 01
    Place(0x3000, {0xFF, 0x00});
    Start(0x2000);
    Steps(2);
    EXPECT_EQ(m.Registers.A, 0x01);
    EXPECT_EQ(m.Registers.F, 0x2A); // S Z AC P CY cleared, bits 5, 3, 1 kept
}

TEST_F(Engine, ConditionsOfJumpsCallsAndReturns) {
    // ccc is the condition field of the opcode, 0 to 7. holdsWith and failsWith are F values that
    // make it true or false.
    struct Cond {
        uint8_t ccc;
        uint8_t holdsWith, failsWith;
    };
    // In order NZ, Z, NC, C, PO, PE, P, M: each condition tests one flag, either clear or set.
    const Cond conds[] = {{0, 0, Z}, {1, Z, 0}, {2, 0, CY}, {3, CY, 0},
                          {4, 0, P}, {5, P, 0}, {6, 0, S},  {7, S, 0}};
    for (const auto& c : conds) {
        for (bool holds : {true, false}) {
            const uint8_t f = holds ? c.holdsWith : c.failsWith;
            SCOPED_TRACE(std::to_string(c.ccc) + (holds ? " holds" : " fails"));
            // Jcc
            m.ClearMemoryForCompile();
            // The condition goes in bits 3 to 5 of the base opcodes C2h (jump), C4h (call) and C0h
            // (return).
            Place(0x2000, {uint8_t(0xC2 | c.ccc << 3), 0x00, 0x24});
            Start(0x2000);
            m.Registers.F = f;
            EXPECT_EQ(Step(), srOk);
            EXPECT_EQ(m.Registers.PC, holds ? 0x2400 : 0x2003);
            // Ccc
            m.ClearMemoryForCompile();
            Place(0x2000, {uint8_t(0xC4 | c.ccc << 3), 0x00, 0x24});
            Start(0x2000);
            m.Registers.F = f;
            EXPECT_EQ(Step(), srOk);
            EXPECT_EQ(m.Registers.PC, holds ? 0x2400 : 0x2003);
            EXPECT_EQ(m.Registers.SP, holds ? 0x2FFE : 0x3000);
            // Call tracking starts only when the call is taken.
            EXPECT_EQ(m.CallTracking, holds);
            if (holds) {
                // The pushed return address is the byte after the three-byte call, read
                // little-endian.
                EXPECT_EQ(m.Memory[0x2FFE] | m.Memory[0x2FFF] << 8, 0x2003);
            }
            // Rcc
            m.ClearMemoryForCompile();
            Place(0x2000, {uint8_t(0xC0 | c.ccc << 3)});
            // The return address 2500h waits at SP for a taken return.
            Place(0x3000, {0x00, 0x25});
            Start(0x2000);
            m.Registers.F = f;
            EXPECT_EQ(Step(), srOk);
            EXPECT_EQ(m.Registers.PC, holds ? 0x2500 : 0x2001);
            EXPECT_EQ(m.Registers.SP, holds ? 0x3002 : 0x3000);
        }
    }
}

TEST_F(Engine, AddressWrapAndLimits) {
    // CALL at FFFDh pushes the return address 0000h.
    Place(0xFFFD, {0xCD, 0x00, 0x30});
    // FFFDh + 3 wraps, so the return address pushed is 0000h.
    Start(0xFFFD);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x3000);
    EXPECT_EQ(m.Registers.SP, 0x2FFE);
    EXPECT_EQ(m.Memory[0x2FFE], 0x00);
    EXPECT_EQ(m.Memory[0x2FFF], 0x00);

    // JMP FFFFh: PC limit, PC stays FFFFh, no line sync, no change marks.
    m.ClearMemoryForCompile();
    Place(0x2000, {0xC3, 0xFF, 0xFF});
    Start(0x2000);
    stepsFinished = 0;
    // A jump to FFFFh stops with srPcLimit. PC still ends at FFFFh, but the listing stays on 2000h
    // and StepFinished is not called.
    EXPECT_EQ(Step(), srPcLimit);
    EXPECT_EQ(m.Registers.PC, 0xFFFF);
    EXPECT_EQ(Current().Address, 0x2000);
    EXPECT_EQ(stepsFinished, 0);

    // The line at FFFFh itself also ends with the PC limit.
    m.ClearMemoryForCompile();
    // Whatever sits at FFFFh, executing there ends with the PC limit.
    Start(0xFFFF);
    EXPECT_EQ(Step(), srPcLimit);
    EXPECT_EQ(m.Registers.PC, 0xFFFF);

    // A two-byte instruction at FFFEh advances PC to 0000h.
    m.ClearMemoryForCompile();
    Place(0xFFFE, {0x3E, 0x77});
    Start(0xFFFE);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.A, 0x77);
    EXPECT_EQ(m.Registers.PC, 0x0000);
    EXPECT_EQ(listing.CurrentLine, 0u);

    // CD 12 at FFFEh is a two-byte dw line: it calls 0000h and pushes 0001h.
    m.ClearMemoryForCompile();
    Place(0xFFFE, {0xCD, 0x12});
    Start(0xFFFE);
    // Only two bytes remain before the end of memory, so the listing cuts the call to a two-byte
    // line.
    ASSERT_EQ(Current().Length, 2);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x0000);
    EXPECT_EQ(m.Memory[0x2FFE], 0x01);
    EXPECT_EQ(m.Memory[0x2FFF], 0x00);
}

TEST_F(Engine, StackAndXthlAcrossTheEndOfMemory) {
    Place(0x2000, {0xC5, 0xD1, 0xE3}); // PUSH B; POP D; XTHL
    // With SP 0001h, the push writes B at 0000h and C at FFFFh, and SP wraps to FFFFh.
    Start(0x2000, 0x0001);
    m.SetPair(rpBC, 0x3E12); // 3Eh at 0000h makes a two-byte line there
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Memory[0x0000], 0x3E);
    EXPECT_EQ(m.Memory[0xFFFF], 0x12);
    EXPECT_EQ(m.Registers.SP, 0xFFFF);
    ExpectListingMatchesMemory();
    // POP D reads FFFFh and 0000h back, and SP wraps forward to 0001h.
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Pair(rpDE), 0x3E12);
    EXPECT_EQ(m.Registers.SP, 0x0001);

    m.Registers.SP = 0xFFFF;
    m.SetPair(rpHL, 0xC3D2);
    // XTHL at SP FFFFh swaps L with FFFFh and H with 0000h across the wrap. The listing must show
    // the new 0000h byte.
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Pair(rpHL), 0x3E12);
    EXPECT_EQ(m.Memory[0xFFFF], 0xD2);
    EXPECT_EQ(m.Memory[0x0000], 0xC3);
    EXPECT_EQ(m.Registers.SP, 0xFFFF);
    ExpectListingMatchesMemory();
}

TEST_F(Engine, LhldAndShldAtFFFFStopWithAddressLimit) {
    Place(0x2000, {0x22, 0xFF, 0xFF, 0x2A, 0xFF, 0xFF});
    Place(0x0000, {0x5A});
    Start(0x2000);
    m.SetPair(rpHL, 0x1234);
    stepsFinished = 0;
    // SHLD FFFFh writes L there but stops before H would wrap to 0000h, which keeps its 5Ah. PC,
    // the listing and StepFinished are all left untouched.
    EXPECT_EQ(Step(), srAddressLimit);
    EXPECT_EQ(m.Memory[0xFFFF], 0x34);
    EXPECT_EQ(m.Memory[0x0000], 0x5A);
    EXPECT_EQ(m.Registers.PC, 0x2000);
    EXPECT_EQ(Current().Address, 0x2000);
    EXPECT_EQ(stepsFinished, 0);
    ExpectListingMatchesMemory();

    // The limit left PC on the SHLD, so PC is moved by hand and the listing re-synced to reach the
    // LHLD.
    m.Registers.PC = 0x2003;
    listing.SyncListingToPC();
    m.Memory[0xFFFF] = 0x99;
    // LHLD FFFFh likewise loads only L, keeping H = 12h, and does not advance PC.
    EXPECT_EQ(Step(), srAddressLimit);
    EXPECT_EQ(m.Registers.L, 0x99);
    EXPECT_EQ(m.Registers.H, 0x12);
    EXPECT_EQ(m.Registers.PC, 0x2003);
}

TEST_F(Engine, NestedCallsUnderStepOverTrackOnlyTheOuterReturn) {
    // 2000h CALL 2100h; 2003h NOP. 2100h CALL 2200h; 2103h RET. 2200h RET.
    Place(0x2000, {0xCD, 0x00, 0x21});
    Place(0x2100, {0xCD, 0x00, 0x22, 0xC9});
    Place(0x2200, {0xC9});
    Start(0x2000);
    // Executing makes the first CALL start tracking its return address.
    m.Executing = true; // inside the run loop of Step Over
    stepsFinished = 0;
    EXPECT_EQ(Step(), srOk);
    EXPECT_TRUE(m.CallTracking);
    EXPECT_EQ(m.TrackedReturnAddress, 0x2003);
    EXPECT_EQ(Step(), srOk); // inner CALL
    // A nested CALL does not replace the tracked address.
    EXPECT_EQ(m.TrackedReturnAddress, 0x2003);
    EXPECT_EQ(Step(), srOk); // inner RET
    EXPECT_EQ(m.Registers.PC, 0x2103);
    EXPECT_TRUE(m.CallTracking);
    // While a tracked call runs, StepFinished is not called and PreviousRegisters is not
    // refreshed.
    EXPECT_EQ(stepsFinished, 0); // tracked call in a run: no change marks
    const TRegisterSet snapshot = m.PreviousRegisters;
    EXPECT_EQ(snapshot.PC, 0x2000); // no snapshot while tracking
    EXPECT_EQ(Step(), srOk);        // outer RET
    EXPECT_EQ(m.Registers.PC, 0x2003);
    // Reaching the tracked address ends tracking, clears the address and reports the step once.
    EXPECT_FALSE(m.CallTracking);
    EXPECT_EQ(m.TrackedReturnAddress, 0);
    EXPECT_EQ(stepsFinished, 1);
}

TEST_F(Engine, RestartReturnsThroughTheVectorAfterTwoSteps) {
    Place(0x2000, {0xCF}); // RST 1; compilation put C9h at 0008h
    Start(0x2000);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x0008);
    EXPECT_EQ(Current().Address, 0x0008);
    // RST pushes and tracks the address after its single byte, like a call.
    EXPECT_EQ(m.TrackedReturnAddress, 0x2001);
    EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(m.Registers.PC, 0x2001);
    EXPECT_EQ(m.Registers.SP, 0x3000);
    EXPECT_FALSE(m.CallTracking);
}

TEST_F(Engine, InterruptControlBySimRimEiDi) {
    // SIM 0Fh; RIM; MVI A,08; SIM; RIM; EI; RIM; DI; RIM
    Place(0x2000, {0x3E, 0x0F, 0x30, 0x20, 0x3E, 0x08, 0x30, 0x20, 0xFB, 0x20, 0xF3, 0x20});
    Start(0x2000);
    // MVI A,0Fh; SIM; RIM reads back only the three mask bits, 07h.
    Steps(3);
    EXPECT_EQ(m.Registers.A, 0x07);
    // MVI A,08h; SIM; RIM: with mask enable set and all mask bits 0, RIM returns 00h.
    Steps(3);
    EXPECT_EQ(m.Registers.A, 0x00); // mask bits replaced, not added
    // EI; RIM shows the enable bit, 08h. The next pair, DI; RIM, clears it again.
    Steps(2);
    EXPECT_EQ(m.Registers.A, 0x08);
    Steps(2);
    EXPECT_EQ(m.Registers.A, 0x00);
}

TEST_F(Engine, WritingTheNextInstructionExecutesTheNewByte) {
    // LXI H,2007h; MVI A,3Eh; MOV M,A; NOP at 2006h; NOP at 2007h becomes MVI A,..
    Place(0x2000, {0x21, 0x07, 0x20, 0x3E, 0x3E, 0x77, 0x00, 0x00, 0x42});
    Start(0x2000);
    Steps(3);
    EXPECT_EQ(m.Memory[0x2007], 0x3E);
    EXPECT_EQ(Current().Address, 0x2006);
    Steps(1);
    // The listing re-decodes 2007h after the write, so it is now a two-byte line.
    ASSERT_EQ(Current().Address, 0x2007);
    EXPECT_EQ(Current().Length, 2);
    Steps(1);
    EXPECT_EQ(m.Registers.A, 0x42);
    EXPECT_EQ(m.Registers.PC, 0x2009);
    ExpectListingMatchesMemory();
}

TEST_F(Engine, UndefinedOpcodeShowsErrorAndMovesOn) {
    Place(0x2000, {0x08, 0x3C});
    Start(0x2000);
    const TRegisterSet before = m.Registers;
    // An undefined opcode still returns srOk after showing one error message.
    EXPECT_EQ(Step(), srOk);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              (TMessage{"This instruction did not included. Please e-mail this error .!",
                        TMessageKind::mkError, true}));
    EXPECT_EQ(m.Registers.PC, 0x2001);
    TRegisterSet expected = before;
    expected.PC = 0x2001;
    // Only PC changes, by one byte, and the step is still journaled.
    EXPECT_EQ(m.Registers, expected);
    EXPECT_EQ(journal.Count(), 1);
    // Each of the other nine undefined opcodes also shows a message and moves PC by one: 10
    // messages in all, with PC at 200Ah.
    Place(0x2001, {0x10, 0x18, 0x28, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD});
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Step(), srOk);
    EXPECT_EQ(messages.size(), 10u);
    EXPECT_EQ(m.Registers.PC, 0x200A);
}

TEST_F(Engine, HaltDoesNothingButRecord) {
    Place(0x2000, {0x76});
    Start(0x2000);
    stepsFinished = 0;
    // HLT returns srHalted each time, leaving PC unchanged and not calling StepFinished.
    EXPECT_EQ(Step(), srHalted);
    EXPECT_EQ(Step(), srHalted);
    EXPECT_EQ(m.Registers.PC, 0x2000);
    EXPECT_EQ(stepsFinished, 0);
    // Each halted step is still journaled and still marks SteppedSinceBreak.
    EXPECT_EQ(journal.Count(), 2);
    EXPECT_TRUE(m.SteppedSinceBreak);
}

TEST_F(Engine, PortErrorCompletesTheStep) {
    Place(0x2000, {0xD3, 0x24, 0xDB, 0x21, 0x3E, 0x03, 0xD3, 0x20, 0xD3, 0x22});
    Start(0x2000);
    stepsFinished = 0;
    // OUT 24h fails with srPortError, yet PC advances past it, the listing follows, and
    // StepFinished is called.
    EXPECT_EQ(Step(), srPortError);
    EXPECT_EQ(m.PortErrorText, "Output port is undefined !");
    EXPECT_EQ(m.Registers.PC, 0x2002);
    EXPECT_EQ(Current().Address, 0x2002);
    EXPECT_EQ(stepsFinished, 1);
    // IN 21h fails because port 21h is configured as an output.
    EXPECT_EQ(Step(), srPortError);
    EXPECT_EQ(m.PortErrorText, "This port has been defined as an \"Output Port\" !");
    Steps(2); // MVI A,03; OUT 20h: A, B outputs
    // The OUT to 20h configures the ports, which refreshes the whole ports window once.
    EXPECT_EQ(refreshAll, 1);
    Steps(1); // OUT 22h
    EXPECT_EQ(m.Ports.LatchB, 0x03);
    // The OUT to 22h latches A into port B and refreshes only the shown values.
    EXPECT_EQ(showValues, 1);
}

TEST_F(Engine, SnapshotAndStepFinishedOnlyOutsideRuns) {
    Place(0x2000, {0x3C, 0x3C, 0x3C});
    Start(0x2000);
    stepsFinished = 0;
    Steps(1);
    // Outside a run, PreviousRegisters is the state before the step, when A was still 0.
    EXPECT_EQ(m.PreviousRegisters.A, 0);
    EXPECT_EQ(stepsFinished, 1);
    // During a run, neither the snapshot nor StepFinished happens.
    m.RunActive = true;
    Steps(1);
    EXPECT_EQ(m.PreviousRegisters.A, 0); // no snapshot inside a run
    EXPECT_EQ(stepsFinished, 1);
    m.RunActive = false;
    m.SteppedSinceBreak = false;
    Steps(1);
    // After the run the snapshot resumes, capturing A = 2 from before the third INR A.
    EXPECT_EQ(m.PreviousRegisters.A, 2);
    EXPECT_EQ(stepsFinished, 2);
    EXPECT_TRUE(m.SteppedSinceBreak);
}

TEST_F(Engine, StepStartingGetsOpcodeAndSixteenBitOperand) {
    std::vector<std::pair<uint8_t, uint16_t>> seen;
    // Called before each step with the opcode and a 16-bit operand.
    engine.Hooks.StepStarting = [&](uint8_t op, uint16_t operand) {
        seen.push_back({op, operand});
    };
    Place(0x2000, {0x3E, 0x05, 0x32, 0x50, 0x20, 0x00});
    Start(0x2000);
    Steps(3);
    // MVI's one-byte operand and NOP's missing one both arrive as 0000h. Only STA's two bytes come
    // through, as 2050h.
    const std::vector<std::pair<uint8_t, uint16_t>> expected = {
        {0x3E, 0x0000}, {0x32, 0x2050}, {0x00, 0x0000}};
    EXPECT_EQ(seen, expected);
}
