#pragma once
// The program's event loop in the page: the page queues its events (Page.js),
// the program takes them one at a time on its own stack, which waits with
// the page running meanwhile. So a modal window or a box is a loop inside the
// loop, as on the desktop. Browser backend only.
#include <functional>

namespace Web {

// Shows what changed, waits for the page's next event and hands it on.
// False once the program's loop has been ended.
bool PumpOne();
// The same, waiting no longer than Milliseconds for an event.
bool PumpFor(int Milliseconds);
// Every event that waits now, without waiting for more.
bool PumpWaiting();
// Ends the program's loop (every loop inside it too).
void Quit();
bool Quitting();
// While held (a box open, the game minimised while a box is owed), the
// player's keys and pointer reach no window; the rest goes on.
void HoldInput();
void ReleaseInput();
// Timers' ticks, by the number the page knows them by.
int AddTimer(std::function<void()>* Tick);
void RemoveTimer(int Id);
// Whether the page's box is open (the page keeps that).
bool BoxOpen();

}  // namespace Web
