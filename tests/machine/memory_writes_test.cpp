// The table of written bytes against the engine and the journal: for every opcode, from
// random states, the engine changes no byte outside the table, tells the code view of every
// byte it changed, and Undo puts the whole machine back.
#include "core/isa/opcode_table.h"
#include "core/machine/engine.h"
#include "core/machine/memory_writes.h"
#include "core/machine/undo_journal.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace vantrix;

namespace {

// Records what the engine and the journal tell the listing.
struct TRecordingView final : TCodeView {
    std::set<uint16_t> Changed;
    int Follows = 0;
    void MemoryChanged(uint16_t address) override { Changed.insert(address); }
    void FollowPC() override { ++Follows; }
};

// The operand of the instruction at pc, read plainly from the opcode table's rows.
uint16_t PlainOperand16(const TMachineState& m, uint16_t pc) {
    const auto row = FindOpcodeByCode(m.Memory[pc]);
    if (!row || OpcodeTable[*row].OperandBytes != 2 || pc > 0xFFFD) return 0;
    return uint16_t(m.Memory[pc + 2] << 8 | m.Memory[pc + 1]);
}

} // namespace

TEST(MemoryWrites, JournalRestoresExactlyWhatTheEngineWroteForEveryOpcode) {
    std::mt19937 rng(8085);
    const auto byte = [&] { return uint8_t(rng()); };
    auto image = std::make_unique<std::array<uint8_t, 0x10000>>();
    for (auto& b : *image)
        b = byte();
    // Addresses near the ends of memory and next to each other, where wrapping and
    // overlapping writes hide.
    const uint16_t special[] = {0x0000, 0x0001, 0x0002, 0xFFFD, 0xFFFE, 0xFFFF, 0x2000, 0x2001};
    const auto address = [&] {
        return rng() % 3 == 0 ? special[rng() % std::size(special)] : uint16_t(rng());
    };

    auto m = std::make_unique<TMachineState>();
    TRecordingView view;
    TUndoJournal journal(*m, &view);
    TExecutionEngine engine(*m, &view, &journal);
    int wrote = 0;
    for (int op = 0; op < 256; ++op) {
        for (int round = 0; round < 24; ++round) {
            std::copy(image->begin(), image->end(), m->Memory.begin());
            for (int k = 0; k < 8; ++k)
                m->Memory[uint16_t(rng())] = byte();
            m->DebugModeActive = true;
            TRegisterSet& r = m->Registers;
            r = {byte(), byte(), byte(),    byte(),    byte(),
                 byte(), byte(), address(), address(), byte()};
            // Registers pointing at the instruction itself: writes over its own bytes.
            if (round % 4 == 1) m->SetPair(rpHL, uint16_t(r.PC + rng() % 3));
            if (round % 4 == 2) r.SP = uint16_t(r.PC + rng() % 4);
            m->Memory[r.PC] = uint8_t(op);
            if (round % 4 == 3) { // a direct address on top of the instruction
                m->Memory[uint16_t(r.PC + 1)] = uint8_t(r.PC + 1);
                m->Memory[uint16_t(r.PC + 2)] = uint8_t((r.PC + 1) >> 8);
            }
            m->Ports = TPortBlock{};
            const TRegisterSet before = m->Registers;
            const TPortBlock portsBefore = m->Ports;
            const std::vector<uint8_t> memoryBefore(m->Memory.begin(), m->Memory.end());
            const TWrittenBytes table = WrittenBytes(uint8_t(op), before, PlainOperand16(*m, r.PC));
            view.Changed.clear();

            engine.ExecuteStep();

            SCOPED_TRACE(testing::Message() << "opcode " << std::hex << op << " PC " << before.PC
                                            << " HL " << m->Pair(rpHL) << " SP " << before.SP);
            std::set<uint16_t> changed;
            for (uint32_t a = 0; a < 0x10000; ++a)
                if (m->Memory[a] != memoryBefore[a]) changed.insert(uint16_t(a));
            for (uint16_t a : changed)
                EXPECT_TRUE(table.Contains(a)) << "wrote " << a << " outside the table";
            EXPECT_EQ(view.Changed, changed) << "the code view missed a changed byte";
            wrote += !changed.empty();

            ASSERT_TRUE(journal.Undo());
            EXPECT_EQ(m->Registers, before);
            EXPECT_EQ(m->Ports, portsBefore);
            EXPECT_TRUE(std::equal(memoryBefore.begin(), memoryBefore.end(), m->Memory.begin()))
                << "memory not restored";
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(wrote, 256); // the rounds did write
}

TEST(MemoryWrites, TableByKind) {
    TRegisterSet r;
    r.B = 0x12, r.C = 0x34, r.D = 0x56, r.E = 0x78, r.H = 0x9A, r.L = 0xBC, r.SP = 0x0001;
    struct Case {
        uint8_t Op;
        uint16_t Operand;
        TWrittenBytes Want;
    };
    const Case cases[] = {
        {0x00, 0, {0, {}}},
        {0x77, 0, {1, {0x9ABC}}},      // MOV M,A
        {0x76, 0, {0, {}}},            // HLT writes nothing
        {0x36, 0, {1, {0x9ABC}}},      // MVI M
        {0x02, 0, {1, {0x1234}}},      // STAX B
        {0x12, 0, {1, {0x5678}}},      // STAX D
        {0x32, 0x2050, {1, {0x2050}}}, // STA
        {0x22, 0x2050, {2, {0x2050, 0x2051}}},
        {0x22, 0xFFFF, {1, {0xFFFF}}},    // SHLD FFFFh stops after L
        {0xC5, 0, {2, {0xFFFF, 0x0000}}}, // PUSH B wraps below 0000h
        {0xC4, 0x3000, {2, {0xFFFF, 0x0000}}},
        {0xFF, 0, {2, {0xFFFF, 0x0000}}}, // RST 7
        {0xE3, 0, {2, {0x0001, 0x0002}}}, // XTHL
        {0xC1, 0, {0, {}}},               // POP reads only
    };
    for (const Case& c : cases) {
        const TWrittenBytes w = WrittenBytes(c.Op, r, c.Operand);
        EXPECT_EQ(w.Count, c.Want.Count) << std::hex << int(c.Op);
        for (unsigned i = 0; i < w.Count; ++i)
            EXPECT_EQ(w.Address[i], c.Want.Address[i]) << std::hex << int(c.Op);
    }
}
