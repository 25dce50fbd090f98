// What a form's hit test sees of the pointer while a composing backend runs
// it: what the backend held for it, only for as long as it runs, the outer
// test's again once a test inside it ends, and nothing of a window that went
// meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "Forms.h"
#include "HitTest.h"

namespace {

using TTest = THitTest<int>;

// Answers HTCAPTION where the held place is even; once, it runs a hit test
// of its own inside, for the place Inner, or forgets Forgotten.
class TAskingForm final : public TForm {
public:
    using TForm::TForm;
    std::optional<int> Inner;
    std::optional<int> Forgotten;
    std::vector<std::optional<int>> Seen;

    int WMNCHitTest() override
    {
        Seen.push_back(TTest::Asked());
        if (const std::optional<int> Place = std::exchange(Inner, std::nullopt)) {
            TTest::IsCaption(*this, *Place);
            Seen.push_back(TTest::Asked());
        }
        if (Forgotten)
            TTest::Forget(*Forgotten);
        const std::optional<int>& Now = TTest::Asked();
        return Now && *Now % 2 == 0 ? HTCAPTION : HTCLIENT;
    }
};

}  // namespace

TEST(HitTest, TheFormSeesWhatWasHeldOnlyWhileItsTestRuns)
{
    TAskingForm Form(nullptr);
    EXPECT_TRUE(TTest::IsCaption(Form, 4));
    EXPECT_FALSE(TTest::IsCaption(Form, 3));
    EXPECT_EQ(Form.Seen, (std::vector<std::optional<int>>{4, 3}));
    EXPECT_FALSE(TTest::Asked().has_value());
}

TEST(HitTest, ATestInsideAnotherGivesTheOuterOnesPlaceBack)
{
    TAskingForm Form(nullptr);
    Form.Inner = 7;
    EXPECT_TRUE(TTest::IsCaption(Form, 2));
    // The outer test, the inner one, and the outer one's place again.
    EXPECT_EQ(Form.Seen, (std::vector<std::optional<int>>{2, 7, 2}));
    EXPECT_FALSE(TTest::Asked().has_value());
}

TEST(HitTest, WhatGoesWhileItsTestRunsIsAskedAboutNoMore)
{
    TAskingForm Form(nullptr);
    Form.Forgotten = 6;
    EXPECT_FALSE(TTest::IsCaption(Form, 6)) << "the form still saw the place of what went";
    Form.Forgotten = 5;
    EXPECT_TRUE(TTest::IsCaption(Form, 8)) << "forgetting another place took this one too";
}

TEST(HitTest, AControlThatIsNoFormHasNoCaption)
{
    TPanel Panel(nullptr);
    EXPECT_FALSE(TTest::IsCaption(Panel, 2));
}
