// Timers on Qt's event loop: they keep firing behind modal windows and boxes,
// whose nested loops deliver them too.
#include <QTimer>

#include "Backend.h"

namespace {

class TQtTimer final : public TTimerPeer {
public:
    explicit TQtTimer(std::function<void()> Tick) { QObject::connect(&FTimer, &QTimer::timeout, std::move(Tick)); }
    void Start(int Milliseconds) override { FTimer.start(Milliseconds); }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

}  // namespace

std::unique_ptr<TTimerPeer> CreateTimerPeer(std::function<void()> Tick)
{
    return std::make_unique<TQtTimer>(std::move(Tick));
}
