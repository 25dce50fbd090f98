// The message loop, and the thread's timers that every loop delivers, a
// box's included.
#include "Win.h"

#include <map>

namespace Sys {

namespace {

// Running timers by the id SetTimer gave them; StartTimer adds, StopTimer removes, TimerProc looks
// up.
std::map<UINT_PTR, std::function<void()>>& Timers()
{
    static std::map<UINT_PTR, std::function<void()>> Map;
    return Map;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR Id, DWORD)
{
    auto& Map = Timers();
    const auto It = Map.find(Id);
    // KillTimer leaves a WM_TIMER already queued, so a stopped timer's id can still arrive here
    // and is ignored.
    if (It == Map.end())
        return;
    // The tick may stop or restart its own timer: call a copy.
    const std::function<void()> Tick = It->second;
    Tick();
}

}  // namespace

bool PumpOne()
{
    MSG Msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; either ends the loop.
    if (GetMessageW(&Msg, nullptr, 0, 0) <= 0)
        return false;
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
    return true;
}

bool PumpFor(int Milliseconds)
{
    const ULONGLONG End = GetTickCount64() + static_cast<ULONGLONG>(std::max(Milliseconds, 0));
    for (;;) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Msg.message == WM_QUIT) {
                // Taking WM_QUIT off the queue consumed it, so it is posted again for the outer
                // loop to end too.
                PostQuitMessage(static_cast<int>(Msg.wParam));
                return false;
            }
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
        const ULONGLONG Now = GetTickCount64();
        // Checked after the queue is drained, so a wait of 0 still delivers what is pending.
        if (Now >= End)
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(End - Now), QS_ALLINPUT);
    }
}

void PostQuit() { PostQuitMessage(0); }

std::uintptr_t StartTimer(int Milliseconds, std::function<void()> Tick)
{
    // With no window the system picks the id, 0 on failure, which StopTimer ignores. A period of 0
    // is raised to USER_TIMER_MINIMUM, 10 ms.
    const UINT_PTR Id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(Milliseconds, USER_TIMER_MINIMUM)), TimerProc);
    if (Id)
        Timers()[Id] = std::move(Tick);
    return Id;
}

void StopTimer(std::uintptr_t Id)
{
    if (!Id)
        return;
    KillTimer(nullptr, Id);
    Timers().erase(Id);
}

}  // namespace Sys
