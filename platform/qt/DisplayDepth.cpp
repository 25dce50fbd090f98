// What the toolkit cannot tell a player by itself: that the X display it has
// reached offers too few colours to draw on. Kept apart because the X headers'
// macros (KeyPress, None, ...) would clash with the rest of the platform.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <unistd.h>

#include "Startup.h"

#include <X11/Xlib.h>

void RefuseShallowDisplay()
{
    // On a palette display (8 bits and less) the toolkit opens a window that
    // it can draw nothing on: it gets no painter for the window's backing
    // store, and every paint warns. From 15 bits on, everything draws.
    constexpr int NeededDepth = 15;
    const auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* Dpy = X11 ? X11->display() : nullptr;
    if (!Dpy)
        return;
    const int Depth = DefaultDepth(Dpy, DefaultScreen(Dpy));
    if (Depth >= NeededDepth)
        return;
    std::fprintf(stderr,
                 "galdrix: display \"%s\" has %d-bit colour; Galdrix needs at least %d-bit colour (TrueColor)\n",
                 DisplayString(Dpy), Depth, NeededDepth);
    std::fflush(stderr);
    _exit(1);
}
