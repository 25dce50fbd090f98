// Qt reads the X server through xcb, yet gives some windows' titles through
// Xlib on the same connection. With xcb owning the event queue, Xlib notes
// every request it sends (24 bytes each) and lets a note go only when it
// next waits for a reply of its own, which Qt never asks it to do: each
// window made leaves its title's notes for good, three for a message box.
// Kept apart because the X headers' macros (KeyPress, None, ...) would clash
// with the rest of the platform.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "Memory.h"

#include <X11/Xlib.h>

void ReleaseXlibNotes()
{
    const auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* Dpy = X11 ? X11->display() : nullptr;
    // One round trip, after the window has gone: Xlib waits for its reply
    // and lets every older note go. Events stay in xcb's queue for Qt.
    if (Dpy)
        XSync(Dpy, False);
}
