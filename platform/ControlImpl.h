#pragma once
// What a control keeps of its on-screen side: the backend's peer that shows
// its surface, and how painting and showing meet. Platform-private.
#include <memory>

#include "Backend.h"

class TSurface;

struct TControlImpl {
    std::unique_ptr<TControlPeer> Peer;
    TSurface* Surface = nullptr;
    // Drawing inside Repaint schedules one screen update at its end.
    bool Deferred = false;
    // The peer is showing the surface now: painting needs no further update.
    bool InPaintEvent = false;
};
