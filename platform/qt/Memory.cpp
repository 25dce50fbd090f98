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

class TBurstWatch final : public QObject {
public:
    TBurstWatch()
    {
        FQuiet.setSingleShot(true);
        FQuiet.setInterval(QuietMs);
        connect(&FQuiet, &QTimer::timeout, this, [this] { QuietCheck(); });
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
                ++FSinceCheck;
                if (!FQuiet.isActive())
                    FQuiet.start();
            }
            break;
        default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    // Input still coming waits for the next check; a long burst that has
    // ended gives its memory back. A player's few keys a second only add up,
    // so that a long game gives back now and then what it took.
    void QuietCheck()
    {
        if (FSinceCheck > 0) {
            FSinceBurst += FSinceCheck;
            FSinceCheck = 0;
            FQuiet.start();
            return;
        }
        if (FSinceBurst < BurstEvents)
            return;
        FSinceBurst = 0;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

    static constexpr int QuietMs = 1000;
    static constexpr long BurstEvents = 1000;
    QTimer FQuiet;
    long FSinceCheck = 0;
    long FSinceBurst = 0;
};

}  // namespace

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
