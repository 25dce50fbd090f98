// What the platform does when the machine is against it: pixels that cannot
// be allocated, text from outside that would drive a terminal, and message
// boxes shown for hours.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <string>
#include <utility>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Surface.h"
#include "SysUtils.h"
#include "TestSupport.h"

namespace {

TEST(EscapeText, ControlsAndInvalidUtf8BecomeVisible)
{
    const struct {
        std::string In;
        std::string Out;
        bool KeepNewlines;
    } Cases[] = {
        {"score", "score", false},
        {"L\xc3\xadneas \xe2\x86\x90 \xf0\x9f\x8e\xae", "L\xc3\xadneas \xe2\x86\x90 \xf0\x9f\x8e\xae", false},
        {"\x1b]0;pwned\x07", "\\e]0;pwned\\x07", false},
        {"a\xff"
         "b",
         "a\\xffb", false},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J", false},  // C1 control (CSI)
        {"\xc0\xaf", "\\xc0\\xaf", false},  // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", false},  // a surrogate
        {"\xe2\x86", "\\xe2\\x86", false},  // cut short
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},  // past U+10FFFF
        {"C:\\x", "C:\\\\x", false},
        {"tab\there\x7f", "tab\\x09here\\x7f", false},
        {"one\ntwo\r", "one\\x0atwo\\x0d", false},
        {"one\ntwo\r", "one\ntwo\\x0d", true},
        {std::string("nul\0in", 6), "nul\\x00in", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(EscapeText(C.In, C.KeepNewlines), C.Out) << C.In;
}

// An image wider than the toolkit can address is refused outright, as one
// the allocator cannot supply would be.
constexpr int TooWide = 40'000'000;

TEST(SurfaceAllocation, FailureIsToldAndNothingIsWritten)
{
    std::vector<std::pair<int, int>> Told;
    const TOutOfMemoryHandler Previous =
        SetOutOfMemoryHandler([&](int Width, int Height) { Told.emplace_back(Width, Height); });
    TSurface Surface(TooWide, 3, 2);
    Surface.FillSpan(0, 0, 2, PixelRGB(255, 0, 0));
    Surface.FillRow(1, {{0, 1, PixelRGB(0, 255, 0)}});
    Surface.SetPixel(1, 2, PixelRGB(0, 0, 255));
    TCanvas Canvas(Surface);
    Canvas.TextOut(0, 0, "Jugar");
    Canvas.Brush().Color = clRed;
    Canvas.RoundRect(0, 0, 2, 10, 1, 1);
    SetOutOfMemoryHandler(Previous);

    EXPECT_TRUE(Surface.IsUniform());
    EXPECT_FALSE(Surface.HasPixels());
    EXPECT_EQ(Surface.Pixel(0, 0), TransparentPixel);
    ASSERT_FALSE(Told.empty());
    for (const auto& [Width, Height] : Told)
        EXPECT_EQ(std::make_pair(Width, Height), std::make_pair(2 * TooWide, 6));
}

TEST(SurfaceAllocation, AFittingSizeStillDraws)
{
    int Told = 0;
    const TOutOfMemoryHandler Previous = SetOutOfMemoryHandler([&](int, int) { ++Told; });
    TSurface Surface(3, 3, 2);
    Surface.FillSpan(1, 0, 3, PixelRGB(255, 0, 0));
    SetOutOfMemoryHandler(Previous);
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(Surface.Pixel(2, 1), PixelRGB(255, 0, 0));
}

// Shows a box and closes it once the screen has had time to draw it (its
// button included), checking on the way that it is the box it should be.
void ShowAndDismiss(TModalInfo& Seen)
{
    bool Closed = false;
    TTimer Closer(nullptr);
    Closer.SetInterval(1);
    Closer.OnTimer = [&](TObject*) {
        if (Closed || !ActiveModal().Open)
            return;
        WaitUntil([] { return false; }, 5);
        Seen = ActiveModal();
        Closed = true;
        CloseActiveModal();
    };
    Closer.SetEnabled(true);
    ShowMessage("El juego ha terminado");
}

// What the closed boxes left to the event loop done: the events they posted
// handled and the objects they left for deletion deleted.
void Settle()
{
    Application->ProcessMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application->ProcessMessages();
}

TEST(ShowMessage, ABoxLeavesNothingBehind)
{
    // Buttons carry icons, and the toolkit caches them, only where the
    // platform's theme asks for them: X11 does, the offscreen platform does
    // not. CTest runs this test on an X server of its own (box-heap-x11).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "buttons carry no icons on the " << QGuiApplication::platformName().toStdString()
                     << " platform; run on X11";
    if (mallinfo2().uordblks == 0)
        GTEST_SKIP() << "the allocator gives no heap figures (sanitizer build)";
    TModalInfo Seen;
    // The toolkit's own caches settle over the first couple of hundred boxes.
    for (int I = 0; I < 200; ++I)
        ShowAndDismiss(Seen);
    Settle();
    const std::size_t Before = mallinfo2().uordblks;
    for (int I = 0; I < 300; ++I)
        ShowAndDismiss(Seen);
    Settle();
    const std::size_t After = mallinfo2().uordblks;
    // With an icon loaded anew for each box, three hundred boxes kept about
    // 600 kB; with Xlib's notes of each box's title requests kept, about
    // 32 kB. Without either, the heap moves by 2 to 5 kB as the toolkit's
    // caches fill and are trimmed.
    EXPECT_LT(static_cast<long long>(After) - static_cast<long long>(Before), 16 * 1024);
    EXPECT_EQ(Seen.Caption, Application->Title());
    EXPECT_EQ(Seen.Text, "El juego ha terminado");
    EXPECT_EQ(Seen.Buttons, 1);
    EXPECT_FALSE(Seen.HasIcon);
}

}  // namespace
