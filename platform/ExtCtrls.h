#pragma once
// The periodic timer. Enabled, with a non-zero Interval and a handler, it
// raises OnTimer on the user-interface thread about every Interval ms.
#include <cstdint>
#include <memory>

#include "Classes.h"

struct TTimerImpl;

class TTimer final : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    std::uint32_t Interval() const { return FInterval; }
    // A different value restarts the count; the same value changes nothing.
    // 0 never fires, and neither does a period beyond what the system timer
    // can hold (over 24 days).
    void SetInterval(std::uint32_t Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // True while the system timer is counting.
    bool Active() const;

    TNotifyEvent OnTimer;

private:
    void Update();
    std::unique_ptr<TTimerImpl> FImpl;
    std::uint32_t FInterval = 1000;
    bool FEnabled = true;
};
