// The instruction a step executes is the one memory holds at PC, whatever the listing showed
// before: lines cut to db/dw by an earlier jump into them, the last line of memory, and
// programs that jump into the middle of their own instructions and rewrite themselves.
#include "debugger_fixture.h"

#include "core/isa/opcode_table.h"

#include <random>

namespace vantrix::testing {
namespace {

struct TMemoryCase {
    const char* Name;
    const char* Program;
    TStopReason Stop;
    uint64_t Steps; // executed by the run, the one that stopped it included
    uint16_t PC;
    uint8_t A, B, C;
    int16_t Byte0000 = -1; // memory at 0000h afterwards, when checked
};

const TMemoryCase MemoryCases[] = {
    // CALL A2 splits the LXI that "Db 01H" starts; the later return into A1 runs over the
    // cut line, which must execute as LXI BC,3E02 again.
    {"byte-skip idiom", "CALL A2\nMOV C,A\nCALL A1\nHLT\nA1: MVI A,1\nDb 01H\nA2: MVI A,2\nRET\n",
     TStopReason::stHalted, 9, 0x2007, 0x01, 0x02, 0x3E},
    // JMP 2012H cuts JMP 2016H at 2010h to dw C316; the second pass jumps to 2010h and must
    // execute JMP 2016H.
    {"cut jump",
     "INR C\nMOV A,C\nCPI 2\nJZ 2010H\nJMP 2012H\nOrg 2010H\nJMP 2016H\nJMP 2000H\nHLT\n",
     TStopReason::stHalted, 13, 0x2016, 0x02, 0x00, 0x02},
    // PC inside the last line (dw CD12 at FFFEh): the byte at FFFFh is STAX DE.
    {"last line", "KickOff 0FFFFH\nOrg 0FFFEH\nDb 0CDH,12H\n", TStopReason::stPcLimit, 1, 0xFFFF,
     0x00, 0x00, 0x00, 0x00},
};

class ExecutesMemory : public DebuggerFixture,
                       public ::testing::WithParamInterface<std::tuple<TMemoryCase, bool>> {};

TEST_P(ExecutesMemory, AsAn8085Does) {
    const auto& [c, traced] = GetParam();
    Enter(c.Program);
    ASSERT_TRUE(Machine.DebugModeActive);
    if (traced) {
        // Trace Into, as the user steps; the last step reports the stop.
        for (uint64_t i = 0; i < c.Steps; ++i)
            Debugger.TraceInto();
    } else {
        Finish(Debugger.Run());
        EXPECT_EQ(Debugger.LastStopReason(), c.Stop);
        EXPECT_EQ(Debugger.RunSteps(), c.Steps);
    }
    EXPECT_EQ(PC(), c.PC);
    EXPECT_EQ(Machine.Registers.A, c.A);
    EXPECT_EQ(Machine.Registers.B, c.B);
    EXPECT_EQ(Machine.Registers.C, c.C);
    if (c.Byte0000 >= 0) {
        EXPECT_EQ(Machine.Memory[0], c.Byte0000);
    }
    const TListingLine& current = Debugger.Listing.Line(Debugger.Listing.CurrentLine);
    EXPECT_EQ(current.Address, PC());
    EXPECT_TRUE(Debugger.Listing.HoldsMemory(current));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExecutesMemory,
                         ::testing::Combine(::testing::ValuesIn(MemoryCases), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).Name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (std::get<1>(info.param) ? "_traced" : "_run");
                         });

// The plain reading of memory at an address: the opcode's row gives the operand count, and
// operands past FFFFh are left off, as the listing shows them.
struct TPlainInstruction {
    uint8_t Length;
    uint8_t Opcode;
    uint16_t Operand16;
};

TPlainInstruction PlainDecode(const TMachineState& m, uint16_t pc) {
    const uint8_t op = m.Memory[pc];
    const auto row = FindOpcodeByCode(op);
    unsigned length = row ? OpcodeTable[*row].OperandBytes + 1u : 1u;
    if (pc + length > 0x10000u) length = 0x10000u - pc;
    const uint16_t operand =
        length == 3 ? uint16_t(m.Memory[pc + 2] << 8 | m.Memory[pc + 1]) : uint16_t(0);
    return {uint8_t(length), op, operand};
}

// Random code in 2000h..20FFh that jumps and calls into the middle of its own instructions
// and writes over them; every step must execute what a plain decoder reads at PC, and the
// current line must show exactly that.
TEST_F(DebuggerFixture, RandomSelfModifyingProgramsExecuteWhatMemoryHolds) {
    std::mt19937 rng(2024);
    const auto inRegion = [&] { return uint16_t(0x2000 + rng() % 0x100); };
    // Bytes with a bias towards jumps, calls and writes into the region.
    const uint8_t writers[] = {0x77, 0x70, 0x36, 0x34, 0x35, 0x02, 0x12, 0x32, 0x22, 0xC5, 0xE3};
    const uint8_t branches[] = {0xC3, 0xC2, 0xCA, 0xCD, 0xC4, 0xE9, 0xC9, 0xC7};
    const uint8_t loads[] = {0x21, 0x01, 0x11, 0x3E, 0x06, 0x0E, 0x23, 0x2B};
    int jumpsIntoLines = 0;
    for (int program = 0; program < 60; ++program) {
        std::string source = "Org 2000H\n";
        for (int i = 0; i < 96; ++i) {
            const unsigned kind = rng() % 4;
            const uint16_t target = inRegion();
            if (kind == 0) {
                source += "Db " + std::to_string(writers[rng() % std::size(writers)]) + "\n";
            } else if (kind == 1) {
                const uint8_t op = branches[rng() % std::size(branches)];
                source += "Db " + std::to_string(op) + "\n";
                if (op != 0xE9 && op != 0xC9 && op != 0xC7)
                    source += "Db " + std::to_string(target & 0xFF) + "," +
                              std::to_string(target >> 8) + "\n";
            } else if (kind == 2) {
                source += "Db " + std::to_string(loads[rng() % std::size(loads)]) + "\n";
                source += "Db " + std::to_string(target & 0xFF) + "," +
                          std::to_string(target >> 8) + "\n";
            } else {
                source += "Db " + std::to_string(rng() % 256) + "\n";
            }
        }
        Enter(source);
        ASSERT_TRUE(Machine.DebugModeActive) << source;
        Machine.SetPair(rpHL, inRegion());
        Machine.SetPair(rpBC, inRegion());
        Machine.SetPair(rpDE, inRegion());
        Machine.Registers.SP = uint16_t(inRegion() + 2);
        // Where the program's instructions start when read from its first byte on.
        std::vector<bool> starts(0x10000, false);
        for (uint32_t a = 0x2000; a < 0x2100;
             a += DisassembleAt(Machine.Image(), uint16_t(a)).Length)
            starts[a] = true;

        std::vector<std::pair<uint8_t, uint16_t>> started;
        Debugger.Engine.Hooks.StepStarting = [&](uint8_t op, uint16_t operand) {
            started.push_back({op, operand});
        };
        for (int step = 0; step < 400; ++step) {
            const uint16_t pc = PC();
            const TPlainInstruction plain = PlainDecode(Machine, pc);
            const TListingLine& line = Debugger.Listing.Line(Debugger.Listing.CurrentLine);
            ASSERT_EQ(line.Address, pc) << "program " << program << " step " << step;
            ASSERT_EQ(line.Length, plain.Length) << "program " << program << " step " << step;
            for (unsigned k = 0; k < plain.Length; ++k)
                ASSERT_EQ(line.Bytes[k], Machine.Memory[pc + k]);
            jumpsIntoLines += pc >= 0x2000 && pc < 0x2100 && !starts[pc];

            started.clear();
            const TRegisterSet registers = Machine.Registers;
            Debugger.TraceInto();
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].first, plain.Opcode);
            EXPECT_EQ(started[0].second, plain.Operand16);
            if (Machine.Registers == registers || PC() == 0xFFFF) break; // halted or stuck
        }
        Debugger.Terminate();
        Boxes.clear();
    }
    EXPECT_GT(jumpsIntoLines, 50); // the programs did run inside their own instructions
}

// A run decodes the bytes it wrote together (at the end of a slice or when PC reaches them);
// the listing it hands back shows memory as a listing decoded byte by byte would.
TEST_F(DebuggerFixture, RunThatRewritesABufferHandsBackAListingOfMemory) {
    // Passes of 3Eh and 00h over 4000h..4FFFh, each write shifting the decoding of the rest
    // of the buffer; then the code jumps into the buffer it wrote (RET at its end).
    Enter("LXI HL,4000H\nMVI A,3EH\nLoop: MOV M,A\nINX HL\nMOV B,A\nMOV A,H\nCPI 50H\nMOV A,B\n"
          "JNZ Loop\nMVI M,0C9H\nCALL 4FFEH\nXRI 3EH\nJMP 2000H\n");
    ASSERT_TRUE(Machine.DebugModeActive);
    Debugger.Run();
    for (int slice = 0; slice < 12; ++slice) {
        ASSERT_FALSE(Debugger.RunSlice(7919)); // slices end at odd places inside the passes
        const TListing& listing = Debugger.Listing;
        for (uint32_t i = listing.LineContaining(0x3FF0); i <= listing.LastLine(); ++i) {
            const TListingLine& line = listing.Line(i);
            if (line.Address > 0x5010) break;
            const TDecodedLine decoded = DisassembleAt(Machine.Image(), line.Address);
            ASSERT_STREQ(line.Mnemonic, decoded.Mnemonic)
                << "slice " << slice << " at " << std::hex << line.Address;
        }
        EXPECT_EQ(listing.Line(listing.CurrentLine).Address, PC());
    }
    Debugger.RequestBreak();
    EXPECT_TRUE(Debugger.RunSlice(1));
}

// Writes collected in one run are decoded as one range: a line between two written bytes that
// reads as before does not end the decoding before the second byte.
TEST_F(DebuggerFixture, RunDecodesEveryByteItWrote) {
    Enter("MVI A,3EH\nSTA 4000H\nSTA 4010H\nHLT\n");
    ASSERT_TRUE(Machine.DebugModeActive);
    Finish(Debugger.Run());
    EXPECT_EQ(Debugger.LastStopReason(), TStopReason::stHalted);
    for (uint16_t a : {0x4000, 0x4010}) {
        const TListingLine& line = Debugger.Listing.Line(LineAt(a));
        EXPECT_EQ(line.Address, a);
        EXPECT_STREQ(line.Mnemonic, "MVI A,00");
    }
}

} // namespace
} // namespace vantrix::testing
