#pragma once
// Whether the X display the toolkit would open answers within the deadline
// and takes the connection. True with the open connection in Probe (the
// caller's to close); false with Reason saying why not, for the line that
// lists every platform tried. A refusal the server explained and a -visual
// the display does not offer end the process here instead (XAuthority.h,
// XVisual.h).
#include <string>

#include "DisplayOptions.h"

struct xcb_connection_t;

bool ReachX(const TDisplayOptions& Options, std::string& Reason, xcb_connection_t*& Probe);
