/*
 * Drives a backend timer peer: both setters store a changed value, then go through one routine
 * that stops the peer and restarts it if the settings allow.
 */
#include "ExtCtrls.h"

#include <limits>

#include "Backend.h"
#include "Classes.h"

struct TTimerImpl {
    std::unique_ptr<TTimerPeer> Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TTimerImpl>())
{
    FImpl->Timer = CreateTimerPeer([this] {
        Dispatch([this] {
            if (OnTimer)
                OnTimer(this);
        });
    });
    // The defaults, enabled at 1000 ms, start the count here, before OnTimer can be assigned;
    // hence the callback's test for a handler.
    Update();
}

// Defined here because unique_ptr needs the complete TTimerImpl to delete it.
TTimer::~TTimer() = default;

void TTimer::SetInterval(std::uint32_t Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Update();
}

bool TTimer::Active() const { return FImpl->Timer && FImpl->Timer->Active(); }

void TTimer::Update()
{
    if (!FImpl->Timer)
        return;
    // Stopped first, so disabling or an Interval of 0 needs no branch of its own.
    FImpl->Timer->Stop();
    // The system timer holds a signed millisecond count; a longer period
    // could never elapse during a run anyway.
    if (FEnabled && FInterval != 0 && FInterval <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        FImpl->Timer->Start(static_cast<int>(FInterval));
}
