// Timers on Win32: the thread's own (SetTimer), which every message loop
// delivers, a message box's and the About window's included.
#include "Backend.h"
#include "Sys.h"

namespace {

class TWin32Timer final : public TTimerPeer {
public:
    explicit TWin32Timer(std::function<void()> Tick) : FTick(std::move(Tick)) {}
    ~TWin32Timer() override { Stop(); }
    TWin32Timer(const TWin32Timer&) = delete;
    TWin32Timer& operator=(const TWin32Timer&) = delete;
    void Start(int Milliseconds) override
    {
        Stop();
        FId = Sys::StartTimer(Milliseconds, FTick);
    }
    void Stop() override
    {
        Sys::StopTimer(FId);
        FId = 0;
    }
    bool Active() const override { return FId != 0; }

private:
    std::function<void()> FTick;
    std::uintptr_t FId = 0;
};

}  // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(std::function<void()> Tick)
{
    return std::make_unique<TWin32Timer>(std::move(Tick));
}
