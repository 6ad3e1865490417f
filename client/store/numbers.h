// Reading numbers the way the whole client does: one lenient reader for
// numbers in reports, configuration, orders and input fields.  How screens
// show numbers is in toolkit/text.h.
#pragma once

#include <cstdint>
#include <string_view>

// The lenient number reading: every "$" and every thousands separator (the
// full stop in a country with a decimal comma, the comma otherwise) are
// dropped, leading blanks and "+" skipped, then an optional "-" and the run
// of digits that follows count; reading stops at the first other character.  Text without a number reads as 0.  `overflow` (when
// given) is set when the digits do not fit 64 bits; the value is then
// saturated.
int64_t Read_Number(std::string_view text, bool* overflow = nullptr);

// The same reading for a 32-bit field (saturated) and for a 16-bit field
// (limited to -32768 .. 32767).
int32_t Read_Long(std::string_view text);
int16_t Read_Int(std::string_view text);
