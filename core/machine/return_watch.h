#pragma once
// Watches the returns of a run: which return addresses CALL, RST and interrupts pushed, and
// which RET popped an address none of them pushed (a PUSH without its POP before the RET,
// a RET at the top level). The engine reports to it only while one is attached.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrix {

class TReturnWatch {
public:
    struct TNote {
        uint16_t At = 0;     // the RET's address
        uint16_t Target = 0; // the address it popped
        bool operator==(const TNote&) const = default;
    };
    static constexpr std::size_t MaxNotes = 8;

    // Forgets every push and note (a new debug session).
    void Clear();
    // Makes room for the pushes; before the engine reports to the watch.
    void Prepare();

    // A call pushed `returnAddress` at `slot` (SP after the push).
    void Pushed(uint16_t slot, uint16_t returnAddress) {
        uint32_t* table = Slots_.get();
        // The two words the push overlapped are gone.
        table[uint16_t(slot - 1)] = 0;
        table[uint16_t(slot + 1)] = 0;
        table[slot] = Pushed_ | returnAddress;
    }
    // The RET at `at` pops `target` from `slot`.
    void Popped(uint16_t at, uint16_t slot, uint16_t target) {
        if (Slots_[slot] != (Pushed_ | target)) [[unlikely]]
            Note({at, target});
    }

    // The different notes in the order met (at most MaxNotes), and how many RETs were noted.
    const std::vector<TNote>& Notes() const { return Notes_; }
    uint64_t Count() const { return Count_; }

    // "RET at 2010H returned to 0005H, which no CALL or RST pushed"
    static std::string NoteText(const TNote& note);
    // The status bar's text for the RETs noted since the last MarkShown: the first of them
    // and how many more; empty when there are none.
    std::string StatusText() const;
    void MarkShown();

private:
    void Note(const TNote& note);
    static constexpr uint32_t Pushed_ = 0x10000;
    // Per stack address: Pushed_ | the address a call pushed there, else 0.
    std::unique_ptr<uint32_t[]> Slots_;
    std::vector<TNote> Notes_;
    uint64_t Count_ = 0;
    uint64_t Shown_ = 0; // Count_ at the last MarkShown
    TNote FirstUnshown_; // the first RET noted after it
};

} // namespace vantrix
