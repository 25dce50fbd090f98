#pragma once
// Number services: exact integer scaling, truncation, decimal text and the one
// pseudo-random generator of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Types.h"

// A * B formed in 64 bits, divided by C and rounded to the nearest integer,
// halves away from zero. -1 when C is 0 or the result does not fit 32 bits.
int MulDiv(int A, int B, int C);

// Toward zero: 12.99 gives 12, -0.5 gives 0. Values beyond the 32-bit range
// saturate instead of being undefined.
int Trunc(double Value);

std::string IntToStr(std::int64_t Value);

// Leading blanks skipped, optional sign, decimal digits, or hexadecimal digits
// after "$", "x" or "0x" (either case). Anything else, an empty text and values
// outside 32 bits throw EConvertError "'S' is not a valid integer value".
int StrToInt(const std::string& S);

// Seeds the generator from the clock, or with the fixed seed while one is set.
void Randomize();

// A monotonic clock's reading in nanoseconds, for intervals and seeds.
std::int64_t MonotonicNanoseconds();

// A uniformly distributed integer from 0 to N - 1; 0 when N <= 0.
int Random(int N);

// Sets the generator's state directly (reproducible sequences).
void SetRandSeed(std::uint32_t Seed);

// While a fixed seed is set, Randomize uses it instead of the clock, so whole
// games become reproducible. std::nullopt restores the clock.
void SetFixedRandomize(std::optional<std::uint32_t> Seed);

// Text fit to repeat on a terminal: control characters (C0, DEL and the C1
// range) and bytes that are not valid UTF-8 become visible escapes, "\e" for
// Escape and "\xNN" for every other byte, and "\" becomes "\\", so that what
// a user typed or the environment holds can never drive the terminal.
// KeepNewlines leaves "\n" as it is, for messages of several lines.
std::string EscapeText(std::string_view Text, bool KeepNewlines = false);

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file or connection the program opens later takes its place and
// receives what is meant for a terminal. Returns which were closed: bit N
// for descriptor N.
int OpenStandardDescriptors();
