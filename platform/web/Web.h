#pragma once
// What the page gives the browser backend (Page*.js): plain C calls on
// numbers and strings, the only way between this folder's C++ and the page.
// Browser backend only.
#include <cstdint>

extern "C" {
// Device pixels to a logical pixel of the page's desktop as the screen shows
// it: the browser's ratio times the desktop's fitted scale.
double galdrix_device_ratio();
// The page's desktop in its logical pixels: the visible viewport, less what
// the page keeps for itself (the touch controls), over the fitted scale.
void galdrix_viewport(int* Width, int* Height);
// What the desktop must show whole at any size: the game's window.
void galdrix_desktop_fit(int Width, int Height);
// The pointer's last place in the page.
void galdrix_pointer(int* X, int* Y);

void galdrix_window_new(int Id);
void galdrix_window_free(int Id);
// Width x Height CSS pixels at (Left, Top) of the page, its canvas Scale
// times as many device pixels.
void galdrix_window_place(int Id, int Left, int Top, int Width, int Height, int Scale);
void galdrix_window_show(int Id, int Visible, const char* Title);
void galdrix_window_raise(int Id);
// A title bar with a close box above the canvas, or none.
void galdrix_window_frame(int Id, int Framed);
void galdrix_window_present(int Id, const std::uint8_t* Rgba, int Width, int Height);
void galdrix_window_minimise(int Id, int On);
int galdrix_window_minimised(int Id);

void galdrix_box_open(const char* Text, const char* Title, int IsError, int Game);
void galdrix_box_close();
// Whether the page's box is open: the page alone keeps it.
int galdrix_box_shown();

// The next of the page's events into Event (8 numbers), 0 when none waits.
int galdrix_next_event(int* Event);
// Returns once an event waits, or Milliseconds have passed (< 0: no limit);
// the page runs meanwhile.
void galdrix_wait(int Milliseconds);
// A Frame event asked for at the screen's next frame (one however often
// asked before it comes); 0 where the page has no frames (node): what
// changed is shown at once there.
int galdrix_frame_ask();

void galdrix_timer_start(int Id, int Milliseconds);
void galdrix_timer_ticked(int Id);
void galdrix_timer_stop(int Id);

void galdrix_text_measure(const char* Face, int Size, int Bold, const char* Text, int* Width, int* Height);
void galdrix_text_draw(const char* Face, int Size, int Bold, const char* Text, int Width, int Height,
                       std::uint8_t* Coverage);

void galdrix_ended(const char* Title);

// A node of the page's accessibility tree for a named control of window
// Window, over its pixels (Left, Top, Width, Height: logical pixels of the
// window), the Order-th of the window's nodes: Role an ARIA role ("button",
// "text", "img"), Name what is announced; a hidden one is out of the tree, a
// disabled button takes no key.
void galdrix_node(int Window, int Node, int Order, const char* Role, const char* Name, int Left, int Top, int Width,
                  int Height, int Shown, int Enabled);
void galdrix_node_free(int Node);
}

namespace Web {

// The page's events, as Page.js numbers them: Event[0] is the kind.
enum TEventKind : int {
    KeyDown = 1,  // [2] key code, [3] character typed (0: none), [4] number-row place, [5] shift
    PointerDown = 2,  // [1] window, [2] x, [3] y (its logical pixels), [4] button, [5] shift,
    PointerUp = 3,  //     [6] x, [7] y in the page
    PointerMove = 4,
    PointerLeft = 5,  // [1] window
    TimerTick = 6,  // [1] timer
    BoxClosed = 7,  // wakes the box's loop
    Restored = 8,  // [1] window
    CaptureLost = 9,  // [1] window
    CloseBox = 10,  // [1] window
    Refit = 11,  // the viewport, its density or the desktop's scale changed
    FramePress = 12,  // [1] window, [4] button, [6] x, [7] y in the page: a press on its title bar
    NodePress = 13,  // [1] window, [2] node: its button pressed by a key or by assistive technology
    Frame = 14,  // the screen's next frame is being made: what changed is shown now
};

}  // namespace Web
