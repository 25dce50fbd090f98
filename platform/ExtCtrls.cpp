#include "ExtCtrls.h"

#include <QTimer>
#include <limits>

#include "Classes.h"

struct TTimerImpl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TTimerImpl>())
{
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] {
        Dispatch([this] {
            if (OnTimer)
                OnTimer(this);
        });
    });
    Update();
}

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

bool TTimer::Active() const { return FImpl->Timer.isActive(); }

void TTimer::Update()
{
    FImpl->Timer.stop();
    // The system timer holds a signed millisecond count; a longer period
    // could never elapse during a run anyway.
    if (FEnabled && FInterval != 0 && FInterval <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        FImpl->Timer.start(static_cast<int>(FInterval));
}
