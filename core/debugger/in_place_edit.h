#pragma once
// Reading what the user types into the debug screen's edit boxes: byte lists (hexadecimal
// digit pairs or a quoted text) and the texts the boxes offer.

#include "core/debugger/listing.h"
#include "core/machine/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

struct TEditBytes {
    enum TKind : uint8_t {
        ebAskAgain, // empty, a quote missing or not hexadecimal: Message (if any), box again
        ebQuoted,   // Quoted holds the text between the two double quotes
        ebBytes,    // Bytes holds the digit pairs read as bytes
    };
    TKind Kind = ebAskAgain;
    std::string Quoted;
    std::vector<uint8_t> Bytes;
    std::string HexText; // the upper-cased digits, "0" put in front of an odd count
    std::optional<TMessage> Message;
};

TEditBytes ParseEditBytes(std::string_view text);

// The Latin-1 codes of a UTF-8 text (a character stands for its 8-bit code); characters
// without one become "?". Text that is not valid UTF-8 is taken byte by byte.
std::vector<uint8_t> Latin1Codes(std::string_view utf8);

// The text the code box offers for a listing line: the instruction in double quotes with
// its operand written so that the assembler reads back the same bytes ("MVI A,0FFH"), or
// the bare hexadecimal bytes of a db/dw line, which the assembler does not take.
std::string OfferedCodeText(const TListingLine& line);

} // namespace vantrix
