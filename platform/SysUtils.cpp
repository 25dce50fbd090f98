/*
 * Supplies integer arithmetic that rounds and clamps, number parsing, a random sequence, a
 * monotonic clock and the escaping of text. Randomize, SetRandSeed and Random share one
 * process-wide RandSeed, so the numbers drawn depend on the order of all calls to them. A seed
 * given to SetFixedRandomize takes effect only at the next Randomize.
 */
#include "SysUtils.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#ifdef __EMSCRIPTEN__
#include <time.h>
#endif

#include "Types.h"

namespace {
// Starting from 0, a program that never seeds draws the same sequence on every run.
std::uint32_t RandSeed = 0;
std::optional<std::uint32_t> FixedSeed;

// Accepts hexadecimal digits whatever the base, so StrToInt must also reject values not below its
// own base.
int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}
}  // namespace

int MulDiv(int A, int B, int C)
{
    if (C == 0)
        return -1;
    // The product of two ints fits 64 bits, so only the final quotient can be out of range. For 7
    // * 3 / 2 the quotient is 10 with remainder 1; twice 1 reaches 2, giving 11. With -7 it is
    // -11.
    const std::int64_t Product = static_cast<std::int64_t>(A) * B;
    std::int64_t Quotient = Product / C;
    const std::int64_t Remainder = Product % C;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (Remainder != 0 && 2 * (Remainder < 0 ? -Remainder : Remainder) >= (C < 0 ? -std::int64_t{C} : C))
        Quotient += ((Product < 0) != (C < 0)) ? -1 : 1;
    // -1 marks overflow as well as a zero divisor, and may also be a true quotient.
    if (Quotient > std::numeric_limits<int>::max() || Quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(Quotient);
}

// Drops the fraction towards zero, so -2.9 gives -2. NaN gives 0 and values beyond int, infinities
// included, stop at its limits, because converting them directly is undefined.
int Trunc(double Value)
{
    if (std::isnan(Value))
        return 0;
    const double T = std::trunc(Value);
    if (T >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (T <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(T);
}

std::string IntToStr(std::int64_t Value) { return std::to_string(Value); }

// Reads leading spaces, one sign, a base prefix and then digits, in that order: " -$10" is -16,
// while "$-10" and a trailing space throw.
int StrToInt(const std::string& S)
{
    const auto Fail = [&S]() { return EConvertError("'" + S + "' is not a valid integer value"); };
    std::size_t i = 0;
    while (i < S.size() && S[i] == ' ')
        ++i;
    bool Negative = false;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
        Negative = S[i] == '-';
        ++i;
    }
    int Base = 10;
    if (i < S.size() && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
        Base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        Base = 16;
        i += 2;
    }
    // Catches empty text and a sign or prefix with no digits after it.
    if (i >= S.size())
        throw Fail();
    std::uint64_t Value = 0;
    for (; i < S.size(); ++i) {
        const int D = HexDigit(S[i]);
        if (D < 0 || D >= Base)
            throw Fail();
        Value = Value * static_cast<unsigned>(Base) + static_cast<unsigned>(D);
        // Checked at each digit, so Value is at most 32 bits before the next multiplication and
        // cannot overflow however long the text is.
        if (Value > 0xFFFFFFFFull)
            throw Fail();
    }
    // Hexadecimal text may spell any 32-bit pattern ($80000000 is a system
    // colour); decimal text must fit the signed range.
    if (Base == 16) {
        const auto Bits = static_cast<std::uint32_t>(Value);
        const auto Signed = static_cast<std::int32_t>(Bits);
        // $FFFFFFFF gives -1. Negation is done unsigned, where wrapping is defined, so -$80000000
        // stays the smallest int.
        return Negative ? static_cast<int>(0u - Bits) : Signed;
    }
    if (Negative) {
        // The negative range reaches one further than the positive; negating in 64 bits keeps that
        // last value representable.
        if (Value > 0x80000000ull)
            throw Fail();
        return static_cast<int>(-static_cast<std::int64_t>(Value));
    }
    if (Value > 0x7FFFFFFFull)
        throw Fail();
    return static_cast<int>(Value);
}

void Randomize()
{
    // The fixed seed is kept, so every Randomize restarts the same sequence.
    if (FixedSeed) {
        RandSeed = *FixedSeed;
        return;
    }
    RandSeed = static_cast<std::uint32_t>(MonotonicNanoseconds());
}

std::int64_t MonotonicNanoseconds()
{
#ifdef __EMSCRIPTEN__
    // libc++'s steady_clock throws std::system_error should the clock fail,
    // and that error's messages bring all of printf into the page's program;
    // the browser's clock does not fail.
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<std::int64_t>(Now.tv_sec) * 1000000000 + Now.tv_nsec;
#else
    const auto Now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Now).count();
#endif
}

// The seed advances before N is checked, so a call with N of 0 or less still uses up a step.
int Random(int N)
{
    RandSeed = RandSeed * 0x08088405u + 1u;
    if (N <= 0)
        return 0;
    // The high half of the product scales the seed to 0 up to N - 1: seed 0x80000000 with N = 10
    // gives 5.
    return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(N)) >> 32);
}

void SetRandSeed(std::uint32_t Seed) { RandSeed = Seed; }

// An empty value returns Randomize to the clock; the current sequence is not disturbed.
void SetFixedRandomize(std::optional<std::uint32_t> Seed) { FixedSeed = Seed; }

namespace {

// Length of the well-formed UTF-8 sequence at Text[I] (no overlong forms, no
// surrogates, nothing past U+10FFFF), 0 when there is none.
std::size_t Utf8Length(std::string_view Text, std::size_t I)
{
    const auto Byte = [&](std::size_t K) { return static_cast<unsigned char>(Text[K]); };
    const unsigned char Lead = Byte(I);
    std::size_t Length;
    // Bounds for the second byte only, narrowed for four lead bytes: 0xE0 and 0xF0 exclude
    // overlong forms, 0xED surrogates and 0xF4 anything past the last code point.
    unsigned char Low = 0x80, High = 0xBF;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0)
            Low = 0xA0;
        if (Lead == 0xED)
            High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0)
            Low = 0x90;
        if (Lead == 0xF4)
            High = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end of a cut-off sequence.
    if (I + Length > Text.size())
        return 0;
    if (Byte(I + 1) < Low || Byte(I + 1) > High)
        return 0;
    for (std::size_t K = 2; K < Length; ++K)
        if (Byte(I + K) < 0x80 || Byte(I + K) > 0xBF)
            return 0;
    return Length;
}

}  // namespace

std::string EscapeText(std::string_view Text, bool KeepNewlines)
{
    static const char Hex[] = "0123456789abcdef";
    std::string Result;
    Result.reserve(Text.size());
    const auto Escape = [&](unsigned char C) {
        Result += "\\x";
        Result += Hex[C >> 4];
        Result += Hex[C & 15];
    };
    for (std::size_t I = 0; I < Text.size();) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C == '\\') {
            // Doubled so that a backslash from the text cannot be mistaken for the start of an
            // escape.
            Result += "\\\\";
        } else if (C == 0x1B) {
            Result += "\\e";
        } else if (C == '\n' && KeepNewlines) {
            Result += '\n';
        } else if (C < 0x20 || C == 0x7F) {
            Escape(C);
        } else if (C >= 0x80) {
            const std::size_t Length = Utf8Length(Text, I);
            // U+0080 to U+009F, two bytes from 0xC2: terminals take some of
            // them (CSI, OSC) as the start of a command.
            const bool C1 = Length == 2 && C == 0xC2 && static_cast<unsigned char>(Text[I + 1]) < 0xA0;
            // A malformed byte is escaped alone and scanning resumes at the next, so 0xC3 followed
            // by "(" becomes \xc3( with the bracket kept.
            if (Length == 0 || C1) {
                Escape(C);
                if (C1)
                    Escape(static_cast<unsigned char>(Text[I + 1]));
                I += C1 ? 2 : 1;
                continue;
            }
            Result.append(Text.substr(I, Length));
            I += Length;
            continue;
        } else {
            Result += static_cast<char>(C);
        }
        ++I;
    }
    return Result;
}
