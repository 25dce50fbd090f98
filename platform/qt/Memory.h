#pragma once
// Memory handed back to the system once a burst of input has been worked
// through. Platform-private.

// Sets the allocator up so that memory freed after a burst can go back to
// the system at all. Called before the toolkit starts any thread.
void SettleAllocator();

// From now on, a second after the last of a long burst of input events (a
// stuck key, a flood of clicks) has been handled, the heap's free pages are
// returned to the system. Safe to call more than once.
void ReleaseMemoryAfterBursts();

// The notes Xlib keeps of the requests it sent for windows since gone (their
// titles) let go; nothing happens away from X11. After a window of the game
// has closed.
void ReleaseXlibNotes();

// When a burst's memory goes back, apart from the clock and the allocator so
// that it can be followed event by event. The owner counts each input event
// with Input() and calls Check() a quiet interval (QuietMs) after the first
// event since the last check. Input still coming asks for another check; a
// quiet check after BurstEvents or more events in all calls Trim once. The
// count carries over quiet checks below the mark, so that a player's few keys
// a second add up and a long game gives back now and then what it took.
class TBurstRule {
public:
    using TTrim = void (*)();
    static constexpr int QuietMs = 1000;
    static constexpr long BurstEvents = 1000;

    explicit TBurstRule(TTrim Trim) : FTrim(Trim) {}
    void Input() { ++FSinceCheck; }
    // Whether another check is due a quiet interval from now.
    bool Check();

private:
    TTrim FTrim;
    long FSinceCheck = 0;
    long FSinceBurst = 0;
};
