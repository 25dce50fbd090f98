#pragma once
// A window shape as the system holds it: a GDI region of its own, in logical
// pixels. Win32 backend only.
#include "Forms.h"
#include "Sys.h"

struct TRegion::Data {
    Data() : Region(Sys::CopyRegion(nullptr)) {}
    Data(const Data& Other) : Region(Sys::CopyRegion(Other.Region)) {}
    Data& operator=(const Data& Other)
    {
        if (this != &Other) {
            Sys::Handle Copy = Sys::CopyRegion(Other.Region);
            Sys::DeleteRegion(Region);
            Region = Copy;
        }
        return *this;
    }
    ~Data() { Sys::DeleteRegion(Region); }
    Sys::Handle Region;
};
