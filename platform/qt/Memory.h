#pragma once
// Memory handed back to the system once a burst of input has been worked
// through. Platform-private.

// From now on, a second after the last of a long burst of input events (a
// stuck key, a flood of clicks) has been handled, the heap's free pages are
// returned to the system. Safe to call more than once.
void ReleaseMemoryAfterBursts();
