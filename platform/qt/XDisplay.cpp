// Reaching the X display (see XDisplay.h).
#include "XDisplay.h"

#include <xcb/xcb.h>

#include <time.h>

#include <cerrno>

#include "AnswerDeadline.h"
#include "LentStderr.h"
#include "Startup.h"
#include "XAuthority.h"
#include "XVisual.h"

namespace {

// The socket was reached, and the server closed it before the set-up's
// answer: the read or write saw the end, a reset, or nothing more to read.
bool DroppedInSetup(int Error, int Errno, const std::string& Refusal)
{
    const bool Reached = Errno == 0 || Errno == EAGAIN || Errno == ECONNRESET || Errno == EPIPE;
    return Error == XCB_CONN_ERROR && Reached && Refusal.empty();
}

} // namespace

bool ReachX(const TDisplayOptions& Options, std::string& Reason, xcb_connection_t*& Probe)
{
    const std::string Display = XDisplayName(Options);
    if (Display.empty()) {
        Reason = "no X display given (DISPLAY is unset)";
        return false;
    }
    int Screen = 0;
    int Saved = 0;
    int Error = 0;
    std::string Refusal;
    xcb_connection_t* Connection = nullptr;
    // A server that resets when its last client leaves drops, without a
    // word, every connection still being set up at that moment: another
    // client leaving just as the game starts would end it. The server is
    // back within milliseconds, so a connection dropped that way is tried
    // again; a display nobody serves fails to connect at all and is not.
    for (long PauseMs = 10;; PauseMs *= 2) {
        errno = 0;
        TLentStderr Lent;
        Connection = WithDeadline(Display, [&] { return xcb_connect(Display.c_str(), &Screen); });
        Saved = errno;
        Refusal = Lent.GiveBack();
        Error = xcb_connection_has_error(Connection);
        if (!DroppedInSetup(Error, Saved, Refusal) || PauseMs > 320)
            break;
        xcb_disconnect(Connection);
        const timespec Pause{0, PauseMs * 1000000};
        nanosleep(&Pause, nullptr);
    }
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
