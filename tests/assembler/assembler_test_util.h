/*
 * Compiles a list of source lines into a fresh assembler state and machine that are kept together
 * in one heap object, and collects any message boxes through a callback. It also reads whole files
 * so tests can compare output with golden fixtures.
 */
#pragma once
// Small helpers shared by the assembler tests.

#include "core/assembler/assembler.h"
#include "core/assembler/compile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantrix::testing_util {

// Returned through unique_ptr because the compile callback holds the object's raw address. That
// address stays valid when the pointer is moved out of Assemble.
struct TAssembled {
    TAssemblerState State;
    TMachineState Machine;
    TCompileResult Result;
    std::vector<TMessage> Boxes;

    // Copies count bytes starting at address. For example, Bytes(0x2000, 3) gives the bytes at
    // 2000h, 2001h and 2002h.
    std::vector<uint8_t> Bytes(uint32_t address, std::size_t count) const {
        return std::vector<uint8_t>(Machine.Memory.begin() + address,
                                    Machine.Memory.begin() + address + count);
    }
    // Assembler messages without the summary line.
    std::vector<std::string> Messages() const {
        // Skips element 0, which holds the summary line.
        return std::vector<std::string>(Result.Messages.begin() + 1, Result.Messages.end());
    }
};

inline std::unique_ptr<TAssembled> Assemble(const std::vector<std::string>& lines,
                                            uint16_t codeEntry = 0x2000, bool quiet = true) {
    auto a = std::make_unique<TAssembled>();
    a->Machine.EntryPoints.CodeEntry = codeEntry;
    // The lambda captures this pointer instead of the unique_ptr, so it appends to the same object
    // that the caller receives.
    TAssembled* raw = a.get();
    // The second false asks Compile not to write list or object files, so tests touch no disk.
    a->Result = Compile(a->State, a->Machine, lines, "test.asm", quiet, false,
                        [raw](const TMessage& m) { raw->Boxes.push_back(m); });
    return a;
}

// A whole file's bytes, and a file of the test fixtures.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
inline std::string Fixture(const char* name) {
    return ReadFile(std::filesystem::path(VANTRIX_FIXTURES) / name);
}

} // namespace vantrix::testing_util
