#pragma once
// A window shape as the system holds it: a GDI region of its own, in logical
// pixels. Win32 backend only.
#include "Forms.h"
#include "Sys.h"

struct TRegion::Data {
    Data() : Region(Sys::CopyRegion(nullptr)) {}
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() { Sys::DeleteRegion(Region); }
    Sys::Handle Region;
};
