/*
 * Exercises the integer, parsing, colour and random helpers by calling them directly and comparing
 * with literal values. The table-driven tests use non-fatal checks, so a wrong row does not hide
 * the rows after it. Bad text is expected to surface as EConvertError both from StrToInt and from
 * StringToColor. The random test changes state kept outside itself: the fixed seed must be set
 * before Randomize, and it is cleared once the two sequences have been compared.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Colors.h"
#include "SysUtils.h"

// A result of -1 is ambiguous: it flags a zero divisor or a quotient beyond int, but -1 * 127 /
// 254 = -0.5 also rounds to it.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsFailures)
{
    struct Case {
        int A, B, C, Expected;
    };
    const Case Cases[] = {
        {10, 1, 4, 3},  // 2.5 -> 3
        {-10, 1, 4, -3},  // -2.5 -> -3
        {10, -1, 4, -3},
        {-10, -1, 4, 3},
        {7, 1, 3, 2},  // 2.33 -> 2
        {8, 1, 3, 3},  // 2.67 -> 3
        {1, 128, 255, 1},  // 0.502 -> 1
        {-1, 127, 254, -1},  // -0.5 -> -1
        {255, 255, 255, 255},
        {5, 7, 0, -1},  // zero divisor
        {INT_MAX, 4, 1, -1},  // overflow of the result
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit product, fits again
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MulDiv(C.A, C.B, C.C), C.Expected) << C.A << " * " << C.B << " / " << C.C;
}

TEST(Trunc, CutsTowardZero)
{
    EXPECT_EQ(Trunc(12.99), 12);
    EXPECT_EQ(Trunc(-0.5), 0);
    EXPECT_EQ(Trunc(-12.99), -12);
    EXPECT_EQ(Trunc(202.0 / 16), 12);
    // Beyond the int range the result stops at INT_MAX, where a plain cast of such a double would
    // be undefined.
    EXPECT_EQ(Trunc(1e300), INT_MAX);
}

TEST(StrToInt, ReadsDecimalAndHexForms)
{
    struct Case {
        const char* Text;
        int Expected;
    };
    // Hex digits are taken as a 32-bit pattern, so $80000000 comes out as INT_MIN, while decimal
    // text must fit a signed int.
    const Case Cases[] = {
        {"0", 0},
        {"42", 42},
        {"  7", 7},
        {"-2", -2},
        {"+9", 9},
        {"$FF", 255},
        {"$ff", 255},
        {"x10", 16},
        {"X1f", 31},
        {"0x1F", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$80000000", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StrToInt(C.Text), C.Expected) << C.Text;
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage)
{
    // Blanks may lead but not trail, and a prefix needs a digit after it. 2147483648 is one past
    // INT_MAX, and $100000000 needs a 33rd bit.
    for (const char* Text : {"", " ", "abc", "12a", "4 ", "$", "0x", "--1", "2147483648", "$100000000", "1.5"}) {
        try {
            StrToInt(Text);
            ADD_FAILURE() << "accepted '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), std::string("'") + Text + "' is not a valid integer value");
        }
    }
}

TEST(Colors, IdentifiersMatchWithoutRegardToCase)
{
    EXPECT_EQ(StringToColor("clRed"), 0x0000FF);
    EXPECT_EQ(StringToColor("CLRED"), 0x0000FF);
    EXPECT_EQ(StringToColor("clpurple"), 0x800080);
    EXPECT_EQ(StringToColor("clBtnFace"), static_cast<TColor>(0x8000000F));
    EXPECT_EQ(StringToColor("clInfoBk"), static_cast<TColor>(0x80000018));
    EXPECT_EQ(StringToColor("clNone"), 0x1FFFFFFF);
    EXPECT_EQ(StringToColor("$80FFFF"), 0x80FFFF);
    EXPECT_EQ(StringToColor("255"), 255);
    EXPECT_THROW(StringToColor("clRojo"), EConvertError);
    EXPECT_THROW(StringToColor(" clRed"), EConvertError);
}

TEST(Colors, SystemColoursResolveThroughTheFixedTable)
{
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
    // Colours that are not system colours, clNone among them, come back unchanged.
    EXPECT_EQ(ColorToRGB(clTeal), clTeal);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
}

TEST(Colors, ChannelsAndRgbCutToEightBits)
{
    // Each channel keeps its low eight bits: 300 - 256 = 44, and -1 becomes 255. Red is the lowest
    // byte.
    EXPECT_EQ(RGB(300, 0, 0), 44);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(RGB(-1, 0, 0), 255);
    const TColor C = 0x80FFFF;
    EXPECT_EQ(GetRValue(C), 255);
    EXPECT_EQ(GetGValue(C), 255);
    EXPECT_EQ(GetBValue(C), 128);
}

TEST(Random, IsInRangeAndReproducibleWithAFixedSeed)
{
    SetFixedRandomize(1234u);
    Randomize();
    std::vector<int> First;
    for (int i = 0; i < 200; ++i) {
        const int R = Random(7);
        ASSERT_GE(R, 0);
        ASSERT_LT(R, 7);
        First.push_back(R);
    }
    Randomize();
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Random(7), First[static_cast<std::size_t>(i)]);
    // Lifts the fixed seed, which would otherwise go on governing later Randomize calls in this
    // process.
    SetFixedRandomize(std::nullopt);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    // Every value of a small range turns up.
    std::vector<int> Seen(5, 0);
    // About 200 draws fall on each of the five values, so the bound of 100 leaves ample room for
    // chance.
    for (int i = 0; i < 1000; ++i)
        ++Seen[static_cast<std::size_t>(Random(5))];
    for (int Count : Seen)
        EXPECT_GT(Count, 100);
}

TEST(IntToStr, WritesDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-200), "-200");
    // This is 2^32 - 200, which needs an argument wider than 32 bits.
    EXPECT_EQ(IntToStr(4294967096LL), "4294967096");
}
