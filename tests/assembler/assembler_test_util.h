#pragma once
// Small helpers shared by the assembler tests.

#include "core/assembler/assembler.h"
#include "core/assembler/compile.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrix::testing_util {

struct TAssembled {
    TAssemblerState State;
    TMachineState Machine;
    TCompileResult Result;
    std::vector<TMessage> Boxes;

    std::vector<uint8_t> Bytes(uint32_t address, std::size_t count) const {
        return std::vector<uint8_t>(Machine.Memory.begin() + address,
                                    Machine.Memory.begin() + address + count);
    }
    // Assembler messages without the summary line.
    std::vector<std::string> Messages() const {
        return std::vector<std::string>(Result.Messages.begin() + 1, Result.Messages.end());
    }
};

inline std::unique_ptr<TAssembled> Assemble(const std::vector<std::string>& lines,
                                            uint16_t codeEntry = 0x2000, bool quiet = true) {
    auto a = std::make_unique<TAssembled>();
    a->Machine.EntryPoints.CodeEntry = codeEntry;
    TAssembled* raw = a.get();
    a->Result = Compile(a->State, a->Machine, lines, "test.asm", quiet, false,
                        [raw](const TMessage& m) { raw->Boxes.push_back(m); });
    return a;
}

} // namespace vantrix::testing_util
