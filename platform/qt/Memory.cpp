// A burst of input far faster than the game handles it queues thousands of
// events in the toolkit, and the heap grows to hold them. Once they are
// handled that memory is free, but the allocator keeps it: a few objects that
// outlive the burst sit above it, so the heap's top cannot shrink, and free
// pages inside the heap are only handed back when asked for. Left alone, every
// flood leaves the game a megabyte or more larger for good.
#include "Memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void TrimHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

class TBurstWatch final : public QObject {
public:
    TBurstWatch()
    {
        FQuiet.setSingleShot(true);
        FQuiet.setInterval(TBurstRule::QuietMs);
        connect(&FQuiet, &QTimer::timeout, this, [this] {
            if (FRule.Check())
                FQuiet.start();
        });
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Counted once, as the window receives it, not again for every
            // widget it is passed on to.
            if (!Watched->isWidgetType()) {
                FRule.Input();
                if (!FQuiet.isActive())
                    FQuiet.start();
            }
            break;
        default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    TBurstRule FRule{TrimHeap};
    QTimer FQuiet;
};

}  // namespace

bool TBurstRule::Check()
{
    if (FSinceCheck > 0) {
        FSinceBurst += FSinceCheck;
        FSinceCheck = 0;
        return true;
    }
    if (FSinceBurst < BurstEvents)
        return false;
    FSinceBurst = 0;
    FTrim();
    return false;
}

void SettleAllocator()
{
#if defined(__GLIBC__)
    // One arena for every thread: the toolkit's event reader would otherwise
    // fill an arena of its own during a flood, which gives memory back only
    // from its top. And a fixed threshold for blocks mapped on their own: by
    // default it rises to the largest block freed, so the event queue's
    // array, grown to a flood's size, would come back inside the heap and
    // keep its top from shrinking.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReleaseMemoryAfterBursts()
{
    static TBurstWatch* Watch = nullptr;
    if (Watch)
        return;
    Watch = new TBurstWatch;
    Watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(Watch);
}
