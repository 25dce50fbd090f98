#pragma once
// What the decorated controls' tests share: recording what a control draws,
// comparing a drawn rounded rectangle with an expected one, and a form to hold
// the control under test.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "TestSupport.h"

inline void PrintTo(const TRect& R, std::ostream* Out)
{
    *Out << "(" << R.Left << "," << R.Top << ")-(" << R.Right << "," << R.Bottom << ")";
}

// Prints colours as the game writes them, $BBGGRR.
struct THex {
    TColor Value;
    bool operator==(const THex&) const = default;
};
inline void PrintTo(const THex& C, std::ostream* Out)
{
    *Out << "$" << std::hex << std::uppercase << static_cast<std::uint32_t>(C.Value) << std::dec;
}

// Everything the control's canvas draws while Action runs.
template <class TAction>
std::vector<TFigure> Record(TControl& Control, TAction&& Action)
{
    StartRecording(*Control.Canvas());
    std::forward<TAction>(Action)();
    return TakeFigures(*Control.Canvas());
}

inline std::vector<TFigure> OfKind(const std::vector<TFigure>& Figures, TFigureKind Kind)
{
    std::vector<TFigure> Result;
    for (const TFigure& F : Figures)
        if (F.Kind == Kind)
            Result.push_back(F);
    return Result;
}

inline std::vector<TFigure> RoundRectsOf(TControl& Control)
{
    return OfKind(Record(Control, [&] { Control.Repaint(); }), TFigureKind::RoundRect);
}

struct TExpectedFigure {
    std::string What;
    TRect Rect;
    int EllipseW;
    int EllipseH;
    TColor Brush;
};

inline void ExpectFigure(const TFigure& Actual, const TExpectedFigure& Expected)
{
    SCOPED_TRACE(Expected.What);
    EXPECT_EQ(Actual.Kind, TFigureKind::RoundRect);
    EXPECT_EQ(Actual.Rect, Expected.Rect);
    EXPECT_EQ(Actual.EllipseW, Expected.EllipseW);
    EXPECT_EQ(Actual.EllipseH, Expected.EllipseH);
    EXPECT_EQ(THex{Actual.BrushColor}, THex{Expected.Brush});
}

// The geometry of two figures without their colours.
inline void ExpectSameShape(const TFigure& A, const TFigure& B)
{
    EXPECT_EQ(A.Rect, B.Rect);
    EXPECT_EQ(A.EllipseW, B.EllipseW);
    EXPECT_EQ(A.EllipseH, B.EllipseH);
}

// A shown form that owns and parents the control under test, so input can
// take the same path as a player's.
template <class TControlClass>
class TControlFixture : public ::testing::Test {
protected:
    TControlFixture()
    {
        Form->SetBounds(0, 0, 400, 400);
        Control->SetParent(Form.get());
        Form->Show();
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    // Owned and destroyed by the form.
    TControlClass* Control = new TControlClass(Form.get());
};
