#include "core/assembler/numbers.h"
#include "core/debugger/listing.h"
#include "core/isa/opcode_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vantrix;

namespace {

// A machine, a listing over it and a way to place bytes.
struct ListingFixture : ::testing::Test {
    std::unique_ptr<TMachineState> Machine = std::make_unique<TMachineState>();
    TListing Listing{*Machine};

    void Put(uint32_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            Machine->Memory[address++ & 0xFFFF] = b;
    }
    void Build(uint16_t pc = 0) {
        Machine->Registers.PC = pc;
        Listing.BuildListing();
    }
    const TListingLine& At(uint16_t address) {
        const TListingLine& line = Listing.Line(Listing.LineContaining(address));
        EXPECT_EQ(line.Address, address);
        return line;
    }
    std::vector<TListingLine> Snapshot() {
        std::vector<TListingLine> lines;
        for (uint32_t i = 0; i <= Listing.LastLine(); ++i)
            lines.push_back(Listing.Line(i));
        return lines;
    }
};

bool SameLine(const TListingLine& a, const TListingLine& b) {
    return a.Address == b.Address && a.Length == b.Length &&
           std::memcmp(a.Bytes, b.Bytes, a.Length) == 0 && std::string(a.HexText) == b.HexText &&
           std::string(a.Mnemonic) == b.Mnemonic;
}

std::string Show(const TListingLine& l) {
    return HexWord(l.Address) + " " + l.HexText + " " + l.Mnemonic + " len " +
           std::to_string(l.Length);
}

// Lines tile 0000h..FFFFh, texts agree with Length and Bytes, and the index finds every byte.
// Plain checks inside the loop: this runs over all lines after every random step.
void ExpectConsistent(const TListing& listing) {
    static const char digits[] = "0123456789ABCDEF";
    uint32_t next = 0;
    for (uint32_t i = 0; i <= listing.LastLine(); ++i) {
        const TListingLine& l = listing.Line(i);
        bool ok = l.Address == next && std::strlen(l.HexText) == 2u * l.Length;
        for (unsigned b = 0; ok && b < l.Length; ++b)
            ok = listing.LineContaining(uint16_t(l.Address + b)) == i &&
                 l.HexText[2 * b] == digits[l.Bytes[b] >> 4] &&
                 l.HexText[2 * b + 1] == digits[l.Bytes[b] & 15];
        ASSERT_TRUE(ok) << "line " << i << ": " << Show(l) << ", expected address "
                        << HexWord(uint16_t(next));
        next += l.Length;
    }
    ASSERT_EQ(next, 0x10000u);
}

} // namespace

// ---- one-line disassembler ---------------------------------------------------------------

struct DecodeCase {
    uint16_t Address;
    std::vector<uint8_t> Bytes;
    const char* Mnemonic;
    const char* HexText;
};

TEST(DisassembleAt, DecodesByTheRules) {
    const DecodeCase cases[] = {
        {0x2000, {0x3E, 0x05}, "MVI A,05", "3E05"},
        {0x2000, {0x21, 0x50, 0x20}, "LXI HL,2050", "215020"},
        {0x2000, {0x31, 0x00, 0x30}, "LXI SP,3000", "310030"},
        {0x2000, {0x08, 0x3E}, "db 08", "08"},
        {0x2000, {0xFD}, "db FD", "FD"},
        {0x2000, {0x09}, "DAD BC", "09"},
        {0x2000, {0xF5}, "PUSH PSW", "F5"},
        {0x2000, {0xEF}, "RST 5", "EF"},
        {0x2000, {0xDB, 0x21}, "IN 21", "DB21"},
        {0x0000, {0x00}, "NOP", "00"},
        {0xFFFD, {0xCD, 0x34, 0x12}, "CALL 1234", "CD3412"},
        {0xFFFE, {0xCD, 0x12}, "dw CD12", "CD12"},
        {0xFFFE, {0x3E, 0x07}, "MVI A,07", "3E07"},
        {0xFFFE, {0x76, 0x01}, "HLT", "76"},
        {0xFFFF, {0x3E}, "db 3E", "3E"},
        {0xFFFF, {0xC3}, "db C3", "C3"},
        {0xFFFF, {0x08}, "db 08", "08"},
        {0xFFFF, {0xC9}, "RET", "C9"},
    };
    for (const DecodeCase& c : cases) {
        auto machine = std::make_unique<TMachineState>();
        // Scratch bytes after FFFFh must never be read.
        machine->Memory[0x10000] = machine->Memory[0x10001] = 0xCD;
        std::copy(c.Bytes.begin(), c.Bytes.end(), machine->Memory.begin() + c.Address);
        const TDecodedLine d = DisassembleAt(machine->Image(), c.Address);
        SCOPED_TRACE(c.Mnemonic);
        EXPECT_STREQ(d.Mnemonic, c.Mnemonic);
        EXPECT_STREQ(d.HexText, c.HexText);
        EXPECT_EQ(d.Address, c.Address);
        ASSERT_EQ(d.Length, std::strlen(c.HexText) / 2);
        for (unsigned i = 0; i < d.Length; ++i)
            EXPECT_EQ(d.Bytes[i], c.Bytes[i]);
    }
}

// ---- building ----------------------------------------------------------------------------

TEST_F(ListingFixture, ZeroMemoryIsOneNopPerByte) {
    Build();
    ASSERT_EQ(Listing.LastLine(), 65535u);
    for (uint32_t i = 0; i <= 65535; i += 4099) {
        EXPECT_EQ(Listing.Line(i).Address, i);
        EXPECT_STREQ(Listing.Line(i).HexText, "00");
        EXPECT_STREQ(Listing.Line(i).Mnemonic, "NOP");
    }
    ExpectConsistent(Listing);
    EXPECT_EQ(Listing.CurrentLine, 0u);
}

TEST_F(ListingFixture, UndefinedOpcodeIsOneDataByteAndDecodingGoesOn) {
    Put(0x2000, {0x08, 0x3E, 0x05, 0x21, 0x50, 0x20});
    Put(0xFFFE, {0xCD, 0x12});
    Build(0x2000);
    EXPECT_STREQ(At(0x2000).Mnemonic, "db 08");
    EXPECT_STREQ(At(0x2001).Mnemonic, "MVI A,05");
    EXPECT_STREQ(At(0x2003).Mnemonic, "LXI HL,2050");
    EXPECT_STREQ(At(0x2006).Mnemonic, "NOP");
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "dw CD12");
    EXPECT_EQ(Listing.Line(Listing.LastLine()).Address, 0xFFFE);
    EXPECT_EQ(Listing.LineContaining(0x2005), Listing.LineContaining(0x2003));
    EXPECT_EQ(Listing.Line(Listing.CurrentLine).Address, 0x2000);
    ExpectConsistent(Listing);
    const auto before = Snapshot();
    Listing.ReaddressListing(0);
    EXPECT_EQ(Snapshot().size(), before.size());
    ExpectConsistent(Listing);

    Listing.Free();
    EXPECT_FALSE(Listing.Allocated());
    Listing.RegenerateListing(0, 0, false); // nothing to regenerate outside debug mode
    EXPECT_EQ(Machine->DebuggerBusy, 0);
}

TEST_F(ListingFixture, RegenerationHoldsDebuggerBusyAndReportsInOrder) {
    std::vector<std::string> events;
    int pumps = 0;
    Listing.Hooks.SetStatusText = [&](const std::string& t) {
        events.push_back("status[" + t + "] busy " + std::to_string(Machine->DebuggerBusy));
    };
    Listing.Hooks.ListingRegenerated = [&] {
        events.push_back("regenerated busy " + std::to_string(Machine->DebuggerBusy));
    };
    Listing.Hooks.LetMessagesThrough = [&] {
        EXPECT_EQ(Machine->DebuggerBusy, 1);
        ++pumps;
    };
    Build();
    EXPECT_EQ(events, (std::vector<std::string>{"status[  Processing ...] busy 1",
                                                "regenerated busy 0", "status[] busy 0"}));
    EXPECT_GE(pumps, 32); // 65536 lines, a pump every 1024 or so
    EXPECT_LE(pumps, 128);

    // Nested inside another debugger operation: the status text is left alone.
    events.clear();
    Machine->DebuggerBusy = 1;
    Listing.RegenerateListing(0x2000, 0, true);
    EXPECT_EQ(events, (std::vector<std::string>{"regenerated busy 1"}));
    EXPECT_EQ(Machine->DebuggerBusy, 1);
}

TEST_F(ListingFixture, HookThatThrowsStillReleasesDebuggerBusy) {
    Build();
    Listing.Hooks.LetMessagesThrough = [] { throw std::runtime_error("window gone"); };
    EXPECT_THROW(Listing.RegenerateListing(0, 0, false), std::runtime_error);
    EXPECT_EQ(Machine->DebuggerBusy, 0);
}

// ---- partial regeneration ------------------------------------------------------------------

TEST_F(ListingFixture, WritingTheSameByteChangesNoLine) {
    Put(0x2000, {0x3E, 0x05, 0x21, 0x50, 0x20, 0x76});
    Build(0x2000);
    const auto before = Snapshot();
    int redraws = 0;
    Listing.Hooks.ListingRegenerated = [&] { ++redraws; };
    Put(0x2001, {0x05});
    Listing.RegenerateListing(0x2001, 0, true);
    const auto after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_TRUE(SameLine(after[i], before[i]));
    EXPECT_EQ(redraws, 1);
}

TEST_F(ListingFixture, NewOpcodeInNopRunRewritesOnlyUpToTheResyncLine) {
    Build();
    // 2010h changes too, but without its own regeneration it must stay a stale NOP line.
    Put(0x2000, {0x3E});
    Put(0x2010, {0x3E});
    Listing.RegenerateListing(0x2000, 0, true);
    EXPECT_EQ(Listing.LastLine(), 65534u);
    EXPECT_STREQ(At(0x2000).Mnemonic, "MVI A,00");
    EXPECT_EQ(At(0x2000).Length, 2);
    EXPECT_STREQ(At(0x2002).Mnemonic, "NOP");
    EXPECT_STREQ(At(0x2010).Mnemonic, "NOP");
    EXPECT_EQ(Listing.LineContaining(0x2001), Listing.LineContaining(0x2000));
    EXPECT_EQ(Listing.LineContaining(0x2002), 0x2001u);
    ExpectConsistent(Listing);

    // A three-byte opcode swallows two NOP lines; writing NOP back restores them.
    Put(0x3000, {0xC3});
    Listing.RegenerateListing(0x3000, 0, true);
    EXPECT_STREQ(At(0x3000).Mnemonic, "JMP 0000");
    EXPECT_EQ(Listing.LastLine(), 65532u);
    Put(0x3000, {0x00});
    Listing.RegenerateListing(0x3000, 0, true);
    EXPECT_STREQ(At(0x3001).Mnemonic, "NOP");
    EXPECT_EQ(Listing.LastLine(), 65534u);
    ExpectConsistent(Listing);
}

TEST_F(ListingFixture, StopsAtOnceWhenTheFirstLineDecodesAsBefore) {
    Build();
    Put(0x2000, {0x00, 0x3E});
    Listing.RegenerateListing(0x2000, 0, true);
    EXPECT_STREQ(At(0x2001).Mnemonic, "NOP");
    EXPECT_EQ(Listing.LastLine(), 65535u);
    // Hot Rescue from 0000h brings the listing back to memory.
    Listing.RegenerateListing(0x0000, 0, false);
    EXPECT_STREQ(At(0x2001).Mnemonic, "MVI A,00");
    ExpectConsistent(Listing);
}

TEST_F(ListingFixture, ByteShiftAfterAnEditThatShortensOrLengthens) {
    // MVI A,05 edited to NOP: memory after it moves one place down, FFFFh becomes 00h.
    Put(0x2000, {0x3E, 0x05, 0x21, 0x50, 0x20, 0x76});
    Put(0xFFFD, {0x01, 0x34, 0x12}); // LXI BC at the very end
    Build(0x2000);
    const uint32_t lastBefore = Listing.LastLine();
    auto& mem = Machine->Memory;
    std::memmove(&mem[0x2001], &mem[0x2002], 0xFFFF - 0x2001);
    mem[0xFFFF] = 0;
    mem[0x2000] = 0x00;
    Listing.RegenerateListing(0x2000, -1, true);
    EXPECT_STREQ(At(0x2000).Mnemonic, "NOP");
    EXPECT_STREQ(At(0x2001).Mnemonic, "LXI HL,2050");
    EXPECT_STREQ(At(0x2004).Mnemonic, "HLT");
    EXPECT_STREQ(At(0xFFFC).Mnemonic, "LXI BC,1234");
    EXPECT_STREQ(At(0xFFFF).Mnemonic, "NOP"); // the listing still reaches FFFFh
    EXPECT_EQ(Listing.LastLine(), lastBefore + 1);
    ExpectConsistent(Listing);

    // NOP edited to JMP 3000: memory after it moves two places up; the byte at FFFFh and the
    // NOP line there are lost, and LXI BC,1234 (now at FFFEh) would cross the end.
    std::memmove(&mem[0x2003], &mem[0x2001], 0x10000 - 0x2003);
    Put(0x2000, {0xC3, 0x00, 0x30});
    Listing.RegenerateListing(0x2000, 2, true);
    EXPECT_STREQ(At(0x2000).Mnemonic, "JMP 3000");
    EXPECT_STREQ(At(0x2003).Mnemonic, "LXI HL,2050");
    EXPECT_STREQ(At(0x2006).Mnemonic, "HLT");
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "dw 0134");
    EXPECT_EQ(Listing.LastLine(), lastBefore);
    ExpectConsistent(Listing);
}

// Long byte lists typed over a line: the listing must end up as a fresh decode of memory,
// also when it had no free slot left or when nothing after the edit lines up again.
TEST_F(ListingFixture, LongByteEditsMatchAFreshDecode) {
    auto expectFreshDecode = [&] {
        TListing fresh(*Machine);
        fresh.BuildListing();
        ASSERT_EQ(Listing.LastLine(), fresh.LastLine());
        for (uint32_t i = 0; i <= fresh.LastLine(); ++i)
            ASSERT_TRUE(SameLine(Listing.Line(i), fresh.Line(i))) << Show(Listing.Line(i));
        ExpectConsistent(Listing);
    };
    Build();
    ASSERT_EQ(Listing.LastLine(), 65535u); // every slot in use
    // NOP at 2000h becomes 3E 3E 3E 3E 3E: memory moves up by 4 and one line more is needed.
    auto& mem = Machine->Memory;
    std::memmove(&mem[0x2005], &mem[0x2001], 0x10000 - 0x2005);
    Put(0x2000, {0x3E, 0x3E, 0x3E, 0x3E, 0x3E});
    Listing.RegenerateListing(0x2000, 4, true);
    EXPECT_STREQ(At(0x2004).Mnemonic, "MVI A,00");
    expectFreshDecode();

    // 100 bytes typed at FFA0h run past the end: nothing moves, the bytes that fit are written
    // and no old line lines up again before the end of memory.
    for (uint32_t a = 0xFFA0; a <= 0xFFFF; ++a)
        mem[a] = 0x06; // MVI B,06
    Listing.RegenerateListing(0xFFA0, 99, true);
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "MVI B,06");
    expectFreshDecode();
}

TEST_F(ListingFixture, TopLineIsPulledBackWhenTheListingShortens) {
    Build();
    Listing.TopLine = 65535 - 15;
    Put(0xFFF0, {0xCD});
    Listing.RegenerateListing(0xFFF0, 0, true); // near the end: a full regeneration from there
    EXPECT_EQ(Listing.LastLine(), 65533u);
    EXPECT_EQ(Listing.TopLine, 65533u - 15);
    // Slots after the listing read as placeholders.
    EXPECT_EQ(Listing.Line(65535).Address, 65535);
    EXPECT_STREQ(Listing.Line(65535).Mnemonic, "NOP");
    EXPECT_STREQ(Listing.Line(65535).HexText, "00");

    Listing.TopLine = 65533 - 15;
    Put(0x4000, {0xC3});
    Listing.RegenerateListing(0x4000, 0, true); // partial, two lines fewer
    EXPECT_EQ(Listing.TopLine, 65531u - 15);
    ExpectConsistent(Listing);
}

// ---- synchronisation with PC ----------------------------------------------------------------

TEST_F(ListingFixture, PcInsideAnInstructionSplitsItsLine) {
    // The instruction after LXI is MOV D,B, the same text the split-off 50h decodes to: the
    // split must not take it for the line at 2001h.
    Put(0x2000, {0x21, 0x50, 0x20, 0x50, 0x76});
    Build(0x2000);
    const uint32_t line = Listing.CurrentLine;
    const uint32_t lastBefore = Listing.LastLine();
    Machine->Registers.PC = 0x2001;
    Listing.SyncListingToPC();
    EXPECT_STREQ(Listing.Line(line).Mnemonic, "db 21");
    EXPECT_STREQ(Listing.Line(line).HexText, "21");
    EXPECT_EQ(Listing.Line(line).Length, 1);
    EXPECT_EQ(Listing.CurrentLine, line + 1);
    EXPECT_EQ(Listing.Line(line + 1).Address, 0x2001);
    EXPECT_STREQ(Listing.Line(line + 1).Mnemonic, "MOV D,B");
    EXPECT_STREQ(At(0x2002).Mnemonic, "RIM");
    EXPECT_STREQ(At(0x2003).Mnemonic, "MOV D,B");
    EXPECT_STREQ(At(0x2004).Mnemonic, "HLT");
    EXPECT_EQ(Listing.LastLine(), lastBefore + 2);
    ExpectConsistent(Listing);

    // PC on a line start: the line becomes current without any change.
    const auto before = Snapshot();
    Machine->Registers.PC = 0x2004;
    Listing.SyncListingToPC();
    EXPECT_EQ(Listing.Line(Listing.CurrentLine).Address, 0x2004);
    EXPECT_EQ(Snapshot().size(), before.size());
}

TEST_F(ListingFixture, SplitNearTheEndAndInsideTheLastLine) {
    Put(0xFFFA, {0xCD, 0x00, 0x00, 0x3E, 0x05, 0xC3}); // CALL at FFFAh, MVI at FFFDh, db C3
    Build(0x2000);
    const uint32_t last = Listing.LastLine();
    Machine->Registers.PC = 0xFFFE; // inside the line before the last one
    Listing.SyncListingToPC();
    EXPECT_EQ(Listing.Line(Listing.CurrentLine).Address, 0xFFFE);
    EXPECT_STREQ(At(0xFFFD).Mnemonic, "db 3E");
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "DCR B");
    ExpectConsistent(Listing);

    Put(0xFFFE, {0x3E, 0x07});
    Listing.RegenerateListing(0xFFFE, 0, true);
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "MVI A,07");
    Machine->Registers.PC = 0xFFFF; // inside the last line: split as well
    Listing.SyncListingToPC();
    EXPECT_EQ(Listing.CurrentLine, Listing.LastLine());
    EXPECT_EQ(Listing.LastLine(), last + 1);
    EXPECT_STREQ(At(0xFFFE).Mnemonic, "db 3E");
    EXPECT_STREQ(At(0xFFFF).Mnemonic, "RLC");
    ExpectConsistent(Listing);

    Machine->Registers.PC = 0xFFFC; // two bytes into the CALL: cut to dw
    Listing.SyncListingToPC();
    EXPECT_STREQ(At(0xFFFA).Mnemonic, "dw CD00");
    EXPECT_EQ(Listing.Line(Listing.CurrentLine).Address, 0xFFFC);
    ExpectConsistent(Listing);
}

// ---- randomized comparison with a naive listing ----------------------------------------------

namespace {

// The same algorithm written plainly: string lines, linear scans, whole-array moves.
struct NaiveListing {
    struct TLine {
        uint32_t Address = 0;
        std::string Hex = "00", Mnemonic = "NOP";
    };
    const TMachineState& M;
    std::vector<TLine> L = std::vector<TLine>(0x10000);
    uint32_t Last = 0, Top = 0, Current = 0;

    explicit NaiveListing(const TMachineState& m) : M(m) {}

    TLine Decode(uint32_t a) const {
        const uint8_t op = M.Memory[a];
        const std::string opText = HexByte(op);
        const auto row = FindOpcodeByCode(op);
        if (!row) return {a, opText, "db " + opText};
        const unsigned n = OpcodeTable[*row].OperandBytes;
        if (a + n > 0xFFFF) {
            if (a == 0xFFFE) {
                const std::string w = opText + HexByte(M.Memory[0xFFFF]);
                return {a, w, "dw " + w};
            }
            return {a, opText, "db " + opText};
        }
        std::string pattern = OpcodeTable[*row].Pattern;
        if (n == 0) return {a, opText, pattern};
        pattern.pop_back();
        const std::string lo = HexByte(M.Memory[a + 1]);
        if (n == 1) return {a, opText + lo, pattern + lo};
        const std::string hi = HexByte(M.Memory[a + 2]);
        return {a, opText + lo + hi, pattern + hi + lo};
    }
    static uint32_t Len(const TLine& l) { return uint32_t(l.Hex.size() / 2); }

    uint32_t Containing(uint32_t a) const {
        uint32_t s = 0;
        for (uint32_t i = 0; i <= Last; ++i)
            if (L[i].Address <= a) s = i;
        return s;
    }

    void Full(uint32_t s) {
        uint32_t e = L[s].Address, i = s;
        for (; e <= 0xFFFF; ++i) {
            L[i] = Decode(e);
            e += Len(L[i]);
        }
        Last = i - 1;
    }

    void Regenerate(uint32_t a, int shift, bool partial) {
        const uint32_t s = Containing(a);
        if (!partial || s + 45 >= Last) {
            Full(s);
        } else {
            std::vector<TLine> n;
            uint32_t e = L[s].Address, j = s;
            bool resynced = false;
            for (;;) {
                TLine t = Decode(e);
                while (j <= Last && int(L[j].Address) + shift < int(t.Address))
                    ++j;
                if (j <= Last && int(L[j].Address) + shift == int(t.Address) &&
                    L[j].Mnemonic == t.Mnemonic) {
                    resynced = true;
                    break;
                }
                e += Len(t);
                n.push_back(t);
                if (e > 0xFFFF) break;
            }
            const uint32_t k = uint32_t(n.size());
            if (!resynced) {
                for (uint32_t i = 0; i < k; ++i)
                    L[s + i] = n[i];
                Last = s + k - 1;
            } else if (k > j - s) {
                const uint32_t d = k - (j - s);
                for (int64_t i = Last; i >= int64_t(j); --i)
                    if (i + d <= 0xFFFF) L[i + d] = L[i];
                for (uint32_t i = 0; i < k; ++i)
                    L[s + i] = n[i];
                Last = std::min<uint32_t>(Last + d, 0xFFFF);
            } else {
                const uint32_t d = (j - s) - k;
                for (uint32_t i = j; i <= Last; ++i)
                    L[i - d] = L[i];
                for (uint32_t i = Last - d + 1; i <= Last; ++i)
                    L[i] = {i, "00", "NOP"};
                for (uint32_t i = 0; i < k; ++i)
                    L[s + i] = n[i];
                Last -= d;
            }
            Readdress(s);
            // Moved lines must not cross or stop short of the end of memory.
            if (L[Last].Address + Len(L[Last]) != 0x10000) Full(Last);
        }
        if (Top + 15 > Last) Top = Last >= 15 ? Last - 15 : 0;
    }

    void Readdress(uint32_t s) {
        L[0].Address = 0;
        for (uint32_t i = std::max<uint32_t>(s, 1); i <= Last; ++i) {
            const uint32_t a = L[i - 1].Address + Len(L[i - 1]);
            if (a > 0xFFFF) {
                Last = i - 1;
                return;
            }
            L[i].Address = a;
        }
    }

    void Sync() {
        const uint32_t pc = M.Registers.PC;
        uint32_t i = Last;
        for (uint32_t x = 0; x < Last; ++x)
            if (L[x].Address >= pc) {
                i = x;
                break;
            }
        // Also when no line before the last one qualifies and PC lies inside the line
        // before the last one (L[Last].Address > pc): that line is split as well.
        if (L[i].Address <= pc) {
            Current = i;
            return;
        }
        for (uint32_t x = Last; x >= i; --x)
            L[x + 1] = L[x];
        ++Last;
        const TLine whole = L[i - 1];
        const uint32_t p = pc - whole.Address;
        const std::string head = whole.Hex.substr(0, 2 * p), rest = whole.Hex.substr(2 * p);
        L[i - 1] = {whole.Address, head, (p == 1 ? "db " : "dw ") + head};
        L[i] = {pc, rest, (rest.size() == 2 ? "db " : "dw ") + rest};
        Regenerate(pc, 0, true);
        Current = i;
    }
};

void ExpectSame(const TListing& fast, const NaiveListing& naive, const std::string& step) {
    ASSERT_EQ(fast.LastLine(), naive.Last) << step;
    ASSERT_EQ(fast.TopLine, naive.Top) << step;
    ASSERT_EQ(fast.CurrentLine, naive.Current) << step;
    for (uint32_t i = 0; i <= naive.Last; ++i) {
        const TListingLine& f = fast.Line(i);
        const NaiveListing::TLine& n = naive.L[i];
        if (f.Address == n.Address && std::strcmp(f.HexText, n.Hex.c_str()) == 0 &&
            std::strcmp(f.Mnemonic, n.Mnemonic.c_str()) == 0)
            continue;
        FAIL() << step << ": line " << i << " is " << Show(f) << ", expected "
               << HexWord(uint16_t(n.Address)) << " " << n.Hex << " " << n.Mnemonic;
    }
}

} // namespace

TEST(ListingRandomized, AgreesWithNaiveListingAfterWritesEditsAndJumps) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](uint32_t lo, uint32_t hi) {
            return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
        };
        auto machine = std::make_unique<TMachineState>();
        auto& mem = machine->Memory;
        // Code-like bytes in a few regions, zeros elsewhere, so that both resyncing and
        // structural changes happen, also at the end of memory.
        for (uint32_t a = 0x2000; a < 0x2200; ++a)
            mem[a] = uint8_t(pick(0, 255));
        for (uint32_t a = 0xFF80; a <= 0xFFFF; ++a)
            mem[a] = uint8_t(pick(0, 255));
        machine->Registers.PC = 0x2000;
        TListing fast(*machine);
        NaiveListing naive(*machine);
        fast.BuildListing();
        naive.Full(0);
        naive.Sync();
        ASSERT_NO_FATAL_FAILURE(ExpectSame(fast, naive, "build"));

        auto address = [&] {
            switch (pick(0, 3)) {
            case 0: return pick(0x1FF0, 0x2210);
            case 1: return pick(0xFF70, 0xFFFF);
            case 2: return pick(0x0000, 0x0040);
            default: return pick(0, 0xFFFF);
            }
        };
        for (int step = 0; step < 250; ++step) {
            const std::string name = "step " + std::to_string(step);
            const uint32_t op = pick(0, 5);
            if (op < 4 && pick(0, 1)) fast.TopLine = naive.Top = pick(0xFF00, 0xFFFF);
            switch (op) {
            case 0:
            case 1: { // an instruction writes one or two bytes
                const uint32_t a = address();
                const int count = int(pick(1, 2));
                for (int b = 0; b < count; ++b)
                    mem[(a + b) & 0xFFFF] = uint8_t(pick(0, 255));
                fast.RegenerateListing(uint16_t(a), 0, true);
                naive.Regenerate(a, 0, true);
                break;
            }
            case 2: { // an in-place edit replaces the instruction of a line, moving memory
                const uint32_t line = naive.Containing(address());
                const uint32_t a = naive.L[line].Address;
                const uint32_t m = NaiveListing::Len(naive.L[line]);
                // Mostly an instruction; sometimes a long list of hexadecimal bytes.
                const uint32_t n = pick(0, 7) ? pick(0, 4) : pick(5, 120);
                if (n > m && a + n <= 0xFFFF)
                    std::memmove(&mem[a + n], &mem[a + m], 0x10000 - (a + n));
                if (n < m) {
                    std::memmove(&mem[a + n], &mem[a + m], 0x10000 - (a + m));
                    for (uint32_t x = 0x10000 - (m - n); x <= 0xFFFF; ++x)
                        mem[x] = 0;
                }
                for (uint32_t b = 0; b < n && a + b <= 0xFFFF; ++b)
                    mem[a + b] = uint8_t(pick(0, 255));
                fast.RegenerateListing(uint16_t(a), int(n) - int(m), true);
                naive.Regenerate(a, int(n) - int(m), true);
                break;
            }
            case 3: { // Hot Rescue
                const uint32_t a = pick(0, 1) ? 0 : machine->Registers.PC;
                fast.RegenerateListing(uint16_t(a), 0, false);
                naive.Regenerate(a, 0, false);
                break;
            }
            default: // a jump, maybe into the middle of an instruction
                machine->Registers.PC = uint16_t(address());
                break;
            }
            ASSERT_EQ(fast.LastLine(), naive.Last) << name << " before sync";
            if (op < 4) {
                ASSERT_LE(fast.TopLine + 15, fast.LastLine()) << name;
            }
            fast.SyncListingToPC();
            naive.Sync();
            ASSERT_NO_FATAL_FAILURE(ExpectSame(fast, naive, name));
            ASSERT_EQ(fast.Line(fast.CurrentLine).Address,
                      std::min<uint32_t>(machine->Registers.PC, naive.L[naive.Last].Address))
                << name;
            ASSERT_NO_FATAL_FAILURE(ExpectConsistent(fast)) << name;
            ASSERT_EQ(machine->DebuggerBusy, 0);
        }
    }
}
