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
