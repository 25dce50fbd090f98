#include "SysUtils.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Types.h"

namespace {
std::uint32_t RandSeed = 0;
std::optional<std::uint32_t> FixedSeed;

int HexDigit(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}
}  // namespace

int MulDiv(int A, int B, int C)
{
    if (C == 0)
        return -1;
    const std::int64_t Product = static_cast<std::int64_t>(A) * B;
    std::int64_t Quotient = Product / C;
    const std::int64_t Remainder = Product % C;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (Remainder != 0 && 2 * (Remainder < 0 ? -Remainder : Remainder) >= (C < 0 ? -std::int64_t{C} : C))
        Quotient += ((Product < 0) != (C < 0)) ? -1 : 1;
    if (Quotient > std::numeric_limits<int>::max() || Quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(Quotient);
}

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
    if (i >= S.size())
        throw Fail();
    std::uint64_t Value = 0;
    for (; i < S.size(); ++i) {
        const int D = HexDigit(S[i]);
        if (D < 0 || D >= Base)
            throw Fail();
        Value = Value * static_cast<unsigned>(Base) + static_cast<unsigned>(D);
        if (Value > 0xFFFFFFFFull)
            throw Fail();
    }
    // Hexadecimal text may spell any 32-bit pattern ($80000000 is a system
    // colour); decimal text must fit the signed range.
    if (Base == 16) {
        const auto Bits = static_cast<std::uint32_t>(Value);
        const auto Signed = static_cast<std::int32_t>(Bits);
        return Negative ? static_cast<int>(0u - Bits) : Signed;
    }
    if (Negative) {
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
    if (FixedSeed) {
        RandSeed = *FixedSeed;
        return;
    }
    const auto Now = std::chrono::steady_clock::now().time_since_epoch();
    RandSeed = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Now).count());
}

int Random(int N)
{
    RandSeed = RandSeed * 0x08088405u + 1u;
    if (N <= 0)
        return 0;
    return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(N)) >> 32);
}

void SetRandSeed(std::uint32_t Seed) { RandSeed = Seed; }

void SetFixedRandomize(std::optional<std::uint32_t> Seed) { FixedSeed = Seed; }
