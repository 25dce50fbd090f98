#pragma once
// A form's hit test (WMNCHitTest) reads the pointer (GetCursorPos), and must
// read it as the event it answers has it, not where the pointer has gone
// since. A backend that runs the hit test for an event of its system or its
// page holds what that event asks about here while the test runs, and its
// BackendCursorPos reads it back: the window asking on Win32, the press's
// place in the browser. One hit test runs at a time; one inside another
// gives the outer one's back when it ends.
#include <optional>
#include <utility>

#include "Classes.h"
#include "Controls.h"
#include "Forms.h"

template <class TAsked>
class THitTest {
public:
    // Whether Control, a form, answers its hit test with HTCAPTION, Asked
    // held while it runs; false for any other control.
    static bool IsCaption(TControl& Control, TAsked Asked)
    {
        auto* Form = dynamic_cast<TForm*>(&Control);
        if (!Form)
            return false;
        int Hit = HTCLIENT;
        {
            const THitTest Held(std::move(Asked));
            Dispatch([&] { Hit = Form->WMNCHitTest(); });
        }
        return Hit == HTCAPTION;
    }
    // What the hit test in progress asks about; empty while none runs.
    static const std::optional<TAsked>& Asked() { return Current; }
    // What goes while its hit test runs is asked about no more.
    static void Forget(const TAsked& Gone)
    {
        if (Current == Gone)
            Current.reset();
    }

    THitTest(const THitTest&) = delete;
    THitTest& operator=(const THitTest&) = delete;

private:
    explicit THitTest(TAsked Asked) : FOuter(std::exchange(Current, std::move(Asked))) {}
    ~THitTest() { Current = std::move(FOuter); }

    static inline std::optional<TAsked> Current;
    std::optional<TAsked> FOuter;
};
