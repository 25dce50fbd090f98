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

// Nothing said why: not a refusal the server explained, nor a lack of
// descriptors or memory, which no pause brings back.
bool MayBeDropped(int Error, int Errno, const std::string& Refusal)
{
    const bool Starved = Errno == EMFILE || Errno == ENFILE || Errno == ENOMEM || Errno == ENOBUFS;
    return Error == XCB_CONN_ERROR && Refusal.empty() && !Starved;
}

}  // namespace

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
    // back within milliseconds, so a connection that failed unexplained is
    // tried again for a third of a second. Nothing tells such a drop from a
    // display nobody serves (xcb leaves errno as its last call did), so a
    // missing display is said that much later.
    for (long PauseMs = 10;; PauseMs *= 2) {
        errno = 0;
        TLentStderr Lent;
        Connection = WithDeadline(Display, [&] { return xcb_connect(Display.c_str(), &Screen); });
        Saved = errno;
        Refusal = Lent.GiveBack();
        Error = xcb_connection_has_error(Connection);
        if (!MayBeDropped(Error, Saved, Refusal) || PauseMs > 160)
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
