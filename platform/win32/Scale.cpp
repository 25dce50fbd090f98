// Logical pixels to a window's device pixels on Win32, rounded by the
// toolkit's own MulDiv: the system-call sources (sys/), which need it for
// regions, cannot include SysUtils.h beside <windows.h> (both declare a
// MulDiv). A source of its own, so that galdrix.com, which links sys/, takes
// nothing else of the toolkit.
#include "Sys.h"
#include "SysUtils.h"

int Sys::Physical(int Logical, int Dpi) { return MulDiv(Logical, Dpi, 96); }
