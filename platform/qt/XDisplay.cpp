// Reaching the X display (see XDisplay.h).
#include "XDisplay.h"

#include <xcb/xcb.h>

#include <cerrno>

#include "AnswerDeadline.h"
#include "LentStderr.h"
#include "Startup.h"
#include "XAuthority.h"
#include "XVisual.h"

bool ReachX(const TDisplayOptions& Options, std::string& Reason, xcb_connection_t*& Probe)
{
    const std::string Display = XDisplayName(Options);
    if (Display.empty()) {
        Reason = "no X display given (DISPLAY is unset)";
        return false;
    }
    int Screen = 0;
    errno = 0;
    TLentStderr Lent;
    xcb_connection_t* Connection = WithDeadline(Display, [&] { return xcb_connect(Display.c_str(), &Screen); });
    const int Saved = errno;
    const std::string Refusal = Lent.GiveBack();
    const int Error = xcb_connection_has_error(Connection);
    if (Error) {
        xcb_disconnect(Connection);
        if (!Refusal.empty())
            QuitRefused(Display, Refusal);
        Reason = "cannot open display " + Quoted(Display) +
                 WhyFailed(Error == XCB_CONN_CLOSED_MEM_INSUFFICIENT ? ENOMEM : Saved);
        return false;
    }
    if (Options.HasVisual)
        CheckVisual(Connection, Screen, Display, Options.Visual);
    Probe = Connection;
    return true;
}
