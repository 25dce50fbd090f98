// Siblings as the window shows them, in every backend: a windowed control
// over every windowless one whichever came first, windowless ones in the
// order they came, each later one over the ones before it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "TestSupport.h"

namespace {

// Windowless, filling itself with one colour.
class TBlock final : public TGraphicControl {
public:
    TBlock(TWinControl& Parent, TColor Fill, int Left) : TGraphicControl(nullptr), FFill(Fill)
    {
        SetParent(&Parent);
        SetBounds(Left, 10, 20, 20);
    }

protected:
    void Paint() override
    {
        Canvas()->Brush().Color = FFill;
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }

private:
    TColor FFill;
};

struct TCase {
    const char* Name;
    // Made in this order: 'P' a windowed panel, 'a' and 'b' windowless
    // blocks, each 5 pixels right of the one before, all over (20, 20).
    std::string Order;
    TColor OnTop;
};

}  // namespace

TEST(Stacking, TheWindowShowsWindowedControlsOverWindowlessOnesAndLaterOnesOverEarlier)
{
    const TCase Cases[] = {
        {"a windowless control made after a windowed one lies under it", "Pa", clRed},
        {"a windowed control made after a windowless one lies over it", "aP", clRed},
        {"of two windowless ones the later lies over the earlier", "ab", clBlue},
        {"a windowless one made last stays under the windowed one", "abP", clRed},
        {"windowless ones keep their order under the windowed one", "Pab", clRed},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TForm Form(nullptr);
        Form.SetBounds(0, 0, 60, 40);
        Form.SetColor(clBlack);
        std::vector<std::unique_ptr<TControl>> Made;
        int Left = 5;
        for (const char Kind : C.Order) {
            if (Kind == 'P') {
                auto Panel = std::make_unique<TPanel>(nullptr);
                Panel->SetParent(&Form);
                Panel->SetBounds(Left, 10, 20, 20);
                Panel->SetColor(clRed);
                Made.push_back(std::move(Panel));
            } else {
                Made.push_back(std::make_unique<TBlock>(Form, Kind == 'a' ? clLime : clBlue, Left));
            }
            Left += 5;
        }
        Form.Show();
        const auto Picture = GrabWindow(Form);
        // Where all of them lie; and the first alone, at its left edge.
        EXPECT_EQ(Picture->Canvas().Pixels(20, 20), C.OnTop);
        const TColor First = C.Order[0] == 'P' ? clRed : clLime;
        EXPECT_EQ(Picture->Canvas().Pixels(6, 20), First);
        Form.Hide();
        Made.clear();
    }
}
