/*
 * Checks the exported files: Intel HEX text, the symbol file, the source listing with tab
 * expansion, and the map from address to source line. ReadIntelHex parses the HEX output the way a
 * loader would, checks every record, and builds a map of address to byte. Each test then compares
 * that map with the machine memory the assembler filled.
 */
#include "assembler_test_util.h"
#include "core/assembler/export_files.h"
#include "core/assembler/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace vantrix;
using vantrix::testing_util::Assemble;
using vantrix::testing_util::Fixture;
using vantrix::testing_util::ReadFile;

namespace {

// What an EPROM programmer makes of an Intel HEX text: the bytes by address and the start
// address. Every fault a loader would reject fails the test.
struct THexImage {
    // Keyed by address, so a later record for the same address overwrites an earlier one.
    std::map<uint32_t, uint8_t> Bytes;
    // Set only by a type 03 record.
    std::optional<uint16_t> Start;
    // Start address of each data record, in file order. This shows how regions were split into
    // records.
    std::vector<uint16_t> RecordAddresses;
};

// Reads the text line by line. Each record is checked for a leading colon, upper-case hex digit
// pairs, a correct count field and a correct checksum. Then it is handled by record type 00, 01 or
// 03; any other type fails the test.
THexImage ReadIntelHex(const std::string& text) {
    THexImage image;
    std::istringstream in(text);
    std::string line;
    bool ended = false;
    // Reads the two hex digits at pos as one byte value.
    auto hex = [](const std::string& s, std::size_t pos) {
        return unsigned(std::stoul(s.substr(pos, 2), nullptr, 16));
    };
    while (std::getline(in, line)) {
        EXPECT_FALSE(ended) << "record after the end-of-file record: " << line;
        // getline removes the LF, so every record must still end with the CR of a CR LF pair.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "not CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_EQ(line[0], ':') << line;
        // Odd length: one colon followed by whole pairs of hex digits.
        EXPECT_EQ(line.size() % 2, 1u) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << line;
        std::vector<unsigned> b;
        for (std::size_t i = 1; i + 1 < line.size(); i += 2)
            b.push_back(hex(line, i));
        // Five bytes is the minimum record: count, two address bytes, type and checksum.
        if (b.size() < 5) {
            ADD_FAILURE() << "record too short: " << line;
            continue;
        }
        // The count field covers only the data bytes, so the total is count plus the five fixed
        // bytes.
        EXPECT_EQ(b[0] + 5, b.size()) << "count field: " << line;
        unsigned sum = 0;
        for (unsigned v : b)
            sum += v;
        // All bytes, the checksum included, must add up to 0 modulo 256. For example, :00000001FF
        // gives 01 + FF = 100h, whose low byte is 0.
        EXPECT_EQ(sum & 0xFF, 0u) << "checksum: " << line;
        // The address is big-endian: high byte first.
        const uint16_t address = uint16_t((b[1] << 8) | b[2]);
        switch (b[3]) {
        case 0x00:
            EXPECT_LE(b[0], 16u) << line;
            // A data record must not run past the end of the 64 KB space.
            EXPECT_LE(address + b[0], 0x10000u) << line;
            image.RecordAddresses.push_back(address);
            for (unsigned i = 0; i < b[0]; ++i)
                image.Bytes[address + i] = uint8_t(b[4 + i]);
            break;
        case 0x01:
            EXPECT_EQ(line, ":00000001FF");
            ended = true;
            break;
        case 0x03:
            EXPECT_EQ(b[0], 4u);
            EXPECT_FALSE(image.Start) << "two start records";
            // The four data bytes are CS then IP, and only IP (bytes 6 and 7) is taken as the
            // start.
            image.Start = uint16_t((b[6] << 8) | b[7]);
            break;
        default: ADD_FAILURE() << "unknown record type " << b[3];
        }
    }
    EXPECT_TRUE(ended) << "no end-of-file record";
    return image;
}

TEST(IntelHex, RegionsLoadBackToTheMemoryImage) {
    // FillByte makes 20 bytes at 2000h, MVI adds 2 at 3000h, and FillByteStep adds 16 from FFF0h
    // to FFFFh: 38 bytes in all.
    auto a = Assemble({"KickOff 2100H", "FillByte 20,7", "Org 3000H", "MVI A,1", "Org 0FFF0H",
                       "FillByteStep 16,1,1,'Up'"});
    ASSERT_TRUE(a->Result.CompileOK);
    const THexImage image = ReadIntelHex(BuildIntelHexText(a->State, a->Machine));
    // 20 bytes from 2000h in a 16-byte and a 4-byte record, then 3000h, then the top.
    EXPECT_EQ(image.RecordAddresses, (std::vector<uint16_t>{0x2000, 0x2010, 0x3000, 0xFFF0}));
    EXPECT_EQ(image.Bytes.size(), 20u + 2u + 16u);
    for (const auto& [address, value] : image.Bytes)
        EXPECT_EQ(value, a->Machine.Memory[address]) << std::hex << address;
    EXPECT_EQ(image.Start, 0x2100);
    // Checksum: 02 + 30 + 3E + 01 = 71h, and 100h - 71h = 8Fh.
    EXPECT_EQ(BuildIntelHexLines(a->State, a->Machine)[2], ":023000003E018F")
        << "the first record of region 3000h";
    // The second record holds the last 4 of the 20 fill bytes, at 2010h.
    EXPECT_EQ(BuildIntelHexLines(a->State, a->Machine)[1].substr(0, 9), ":04201000");
}

TEST(IntelHex, NoStartRecordWithoutKickOffAndAnEmptyProgramIsOnlyTheEnd) {
    // Seven bytes in one record. The sum 07 + 20 + 3E + 05 + C3 + 20 + 48 + 69 = 1FEh, so the
    // checksum is 02. No KickOff means no type 03 record.
    auto a = Assemble({"MVI A,05H", "JMP 2000H", "Db 'Hi'"});
    EXPECT_EQ(BuildIntelHexText(a->State, a->Machine),
              ":072000003E05C30020486902\r\n:00000001FF\r\n");
    EXPECT_FALSE(ReadIntelHex(BuildIntelHexText(a->State, a->Machine)).Start);
    auto empty = Assemble({"; nothing"});
    EXPECT_EQ(BuildIntelHexText(empty->State, empty->Machine), ":00000001FF\r\n");
}

TEST(SymbolFile, SortedByAddressThenSourceOrder) {
    // JMP takes 2000h to 2002h, EARLY is at 2003h, late at 2004h, and SAME, a label alone on its
    // line, at 2005h. LOW at 1000h comes first although it is written last. JMP LATE resolves to
    // the label written as late, and the symbol file keeps the case the label was written in.
    auto a = Assemble({"JMP LATE", "EARLY: NOP", "late: HLT", "SAME: ", "Org 1000H", "LOW: NOP"});
    ASSERT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(BuildSymbolText(a->State), "1000 LOW\r\n2003 EARLY\r\n2004 late\r\n2005 SAME\r\n");
}

// Tab stops every 8 characters of the source text, whatever the prefix; a character of
// two UTF-8 bytes is one column.
TEST(SourceListing, TabsAlignFromTheStartOfTheSourceText) {
    // Built by hand instead of with Assemble so the dialect can be set before Compile runs.
    auto a = std::make_unique<testing_util::TAssembled>();
    a->Machine.EntryPoints.CodeEntry = 0x2000;
    a->State.Dialect = TDialect::dlIntel; // the default dialect takes no tabs
    a->Result =
        Compile(a->State, a->Machine, {"\tNOP", "LOOP:\tNOP\t; x", "; \xC3\xBC\ty", "LONGER:\tNOP"},
                "test.asm", true, false, {});
    ASSERT_TRUE(a->Result.CompileOK);
    const std::vector<std::string> lines = BuildSourceListingLines(a->State, a->Machine);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "    1  2000  00                   NOP");
    // LOOP: is 5 columns, so the tab pads to column 8. NOP then pads to 16, counted from the start
    // of the source text and not from the listing prefix.
    EXPECT_EQ(lines[1], "    2  2001  00           LOOP:   NOP     ; x");
    // "; " and the two-byte character fill 3 columns, so the tab gives 5 spaces. The listing shows
    // that character as a single byte.
    EXPECT_EQ(lines[2], "    3                     ; \xFC     y");
    EXPECT_EQ(lines[3], "    4  2002  00           LONGER: NOP");
}

TEST(SourceListing, MatchesTheGoldenFile) {
    auto a = Assemble({"; demo", "START: MVI A,05H", "", "LOOP:", "  Db 'Hello',0DH,0AH ; text",
                       "  JMP LOOP", "Org 3000H", "  FillByte 3,0"});
    ASSERT_TRUE(a->Result.CompileOK);
    // Compared with the fixture byte for byte, line endings included.
    EXPECT_EQ(BuildSourceListingText(a->State, a->Machine), Fixture("demo.prn"));
}

TEST(SourceMap, EachPlacedByteKnowsItsLine) {
    auto a = Assemble({"MVI A,1", "; comment", "LOOP: JMP LOOP", "Org 2001H", "NOP"});
    ASSERT_TRUE(a->Result.CompileOK);
    EXPECT_EQ(SourceLineAt(a->State, 0x2000), 1u);
    EXPECT_EQ(SourceLineAt(a->State, 0x2001), 5u) << "the Org back over it wins";
    EXPECT_EQ(SourceLineAt(a->State, 0x2002), 3u);
    EXPECT_EQ(SourceLineAt(a->State, 0x2004), 3u);
    EXPECT_EQ(SourceLineAt(a->State, 0x2005), 0u);
    // The map is indexed by address. Every entry must agree with SourceLineAt, including 0 at
    // 1FFFh where nothing was placed.
    const std::vector<uint32_t> map = BuildAddressLineMap(a->State);
    for (uint32_t address : {0x1FFFu, 0x2000u, 0x2001u, 0x2003u, 0x2005u})
        EXPECT_EQ(map[address], SourceLineAt(a->State, uint16_t(address)));
    EXPECT_EQ(a->State.LinePlacements[2], (TLinePlacement{TLinePlacement::lpAddress, 0x2002, 3}));
    EXPECT_EQ(a->State.LinePlacements[3].Address, 0x2001u) << "an Org shows its origin";
}

} // namespace
