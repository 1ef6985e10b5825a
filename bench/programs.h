#pragma once
// The machine code the engine and debugger benchmarks run, each at 2000h with SP 3000h.

#include <cstdint>
#include <string>
#include <vector>

namespace vantrix::bench {

struct TBenchProgram {
    const char* Name;
    std::vector<uint8_t> Bytes; // at 2000h
    uint8_t A = 0;              // A at the start
};

// Nested DCR/JNZ loop, registers only:
// 2000h MVI B,FF; 2002h MVI C,FF; 2004h DCR C; 2005h JNZ 2004h; 2008h DCR B;
// 2009h JNZ 2002h; 200Ch JMP 2000h
inline const TBenchProgram RegisterLoop = {
    "RegisterLoop",
    {0x06, 0xFF, 0x0E, 0xFF, 0x0D, 0xC2, 0x04, 0x20, 0x05, 0xC2, 0x02, 0x20, 0xC3, 0x00, 0x20}};

// MOV M,A; INX H over a 4 KiB buffer at 4000h, with A = 2Fh (CMA, one byte: the buffer's
// lines keep their lengths; every write after the first pass rewrites the byte in place).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV A,H; 2006h CPI 50h;
// 2008h MVI A,2Fh; 200Ah JNZ 2003h; 200Dh JMP 2000h
inline const TBenchProgram MemoryWriteSameLength = {"MemoryWriteSameLength",
                                                    {0x21, 0x00, 0x40, 0x77, 0x23, 0x7C, 0xFE, 0x50,
                                                     0x3E, 0x2F, 0xC2, 0x03, 0x20, 0xC3, 0x00,
                                                     0x20}};

// Every write changes the length of a line, and the listing falls into step again within a
// line or two: 3Eh (MVI A,d8) goes up over a 4 KiB run of NOPs, then 00h comes back down.
// 2000h LXI H,4000h; 2003h MVI A,3Eh; 2005h MOV M,A; 2006h INX H; 2007h MOV A,H;
// 2008h CPI 50h; 200Ah MVI A,3Eh; 200Ch JNZ 2005h;
// 200Fh DCX H; 2010h MOV A,H; 2011h CPI 3Fh; 2013h JZ 2000h; 2016h XRA A; 2017h MOV M,A;
// 2018h JMP 200Fh
inline const TBenchProgram MemoryWriteChangesLines = {
    "MemoryWriteChangesLines",
    {0x21, 0x00, 0x40, 0x3E, 0x3E, 0x77, 0x23, 0x7C, 0xFE, 0x50, 0x3E, 0x3E, 0xC2, 0x05,
     0x20, 0x2B, 0x7C, 0xFE, 0x3F, 0xCA, 0x00, 0x20, 0xAF, 0x77, 0xC3, 0x0F, 0x20}};

// Worst case of the partial regeneration: passes of 3Eh and 00h alternate upwards, so each
// write shifts the decoding phase of the rest of the buffer and the listing only falls into
// step again at its end (about 2 KiB of lines decoded per write).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV B,A; 2006h MOV A,H; 2007h CPI 50h;
// 2009h MOV A,B; 200Ah JNZ 2003h; 200Dh XRI 3Eh; 200Fh JMP 2000h (A starts 3Eh)
inline const TBenchProgram MemoryWriteShiftsRestOfBuffer = {"MemoryWriteShiftsRestOfBuffer",
                                                            {0x21, 0x00, 0x40, 0x77, 0x23, 0x47,
                                                             0x7C, 0xFE, 0x50, 0x78, 0xC2, 0x03,
                                                             0x20, 0xEE, 0x3E, 0xC3, 0x00, 0x20},
                                                            0x3E};

// A 4 KiB fill with one value per pass, the next value on the next pass: where the new value's
// instruction length differs from the old one's, each write shifts the decoding phase of the
// rest of the buffer (the worst case of the partial regeneration met in practice).
// 2000h LXI H,4000h; 2003h MOV M,A; 2004h INX H; 2005h MOV B,A; 2006h MOV A,H; 2007h CPI 50h;
// 2009h MOV A,B; 200Ah JNZ 2003h; 200Dh INR A; 200Eh JMP 2000h
inline const TBenchProgram MemoryFillChangingValues = {"MemoryFillChangingValues",
                                                       {0x21, 0x00, 0x40, 0x77, 0x23, 0x47, 0x7C,
                                                        0xFE, 0x50, 0x78, 0xC2, 0x03, 0x20, 0x3C,
                                                        0xC3, 0x00, 0x20}};

// The program as source lines of the default dialect, for entering debug mode with it.
inline std::vector<std::string> SourceOf(const TBenchProgram& program) {
    std::vector<std::string> lines = {"        Org 2000H"};
    for (uint8_t b : program.Bytes) {
        static const char* digits = "0123456789ABCDEF";
        lines.push_back(std::string("        Db 0") + digits[b >> 4] + digits[b & 15] + "H");
    }
    return lines;
}

} // namespace vantrix::bench
