// Timers in the browser: the page's intervals, whose ticks reach the program
// as events of its loop, a modal window's and the box's loops included.
#include "Backend.h"
#include "Loop.h"
#include "Web.h"

namespace {

class TWebTimer final : public TTimerPeer {
public:
    explicit TWebTimer(std::function<void()> Tick) : FTick(std::move(Tick)), FId(Web::AddTimer(&FGuarded)) {}
    ~TWebTimer() override { Web::RemoveTimer(FId); }
    TWebTimer(const TWebTimer&) = delete;
    TWebTimer& operator=(const TWebTimer&) = delete;
    void Start(int Milliseconds) override
    {
        galdrix_timer_start(FId, Milliseconds);
        FActive = true;
    }
    void Stop() override
    {
        galdrix_timer_stop(FId);
        FActive = false;
    }
    bool Active() const override { return FActive; }

private:
    std::function<void()> FTick;
    // A tick the page queued before a stop is not delivered.
    std::function<void()> FGuarded = [this] {
        if (FActive)
            FTick();
    };
    int FId;
    bool FActive = false;
};

}  // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(std::function<void()> Tick)
{
    return std::make_unique<TWebTimer>(std::move(Tick));
}
