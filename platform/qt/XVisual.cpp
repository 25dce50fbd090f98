// The -visual id checked against the X screen (see XVisual.h).
#include "XVisual.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>

#include "Startup.h"

void CheckVisual(xcb_connection_t* Connection, int Screen, const std::string& Display, const std::string& Visual)
{
    char* End = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: "0x21" and "33" both give 33.
    const unsigned long Id = std::strtoul(Visual.c_str(), &End, 0);
    // Empty text needs its own test, since strtoul then leaves End on the terminator as after a
    // full read. The bound matters where long has 64 bits: visual ids have 32.
    if (Visual.empty() || *End || errno || Id > 0xFFFFFFFFul)
        Quit(2, "option '-visual' needs a visual id, not " + Quoted(Visual));
    xcb_screen_iterator_t Roots = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    // If the setup lists too few screens, rem reaches 0 and the final Quit follows.
    for (int I = 0; I < Screen && Roots.rem; ++I)
        xcb_screen_next(&Roots);
    if (Roots.rem) {
        for (auto Depths = xcb_screen_allowed_depths_iterator(Roots.data); Depths.rem; xcb_depth_next(&Depths))
            for (auto Visuals = xcb_depth_visuals_iterator(Depths.data); Visuals.rem; xcb_visualtype_next(&Visuals))
                if (Visuals.data->visual_id == Id)
                    return;
    }
    Quit(2, "display " + Quoted(Display) + " offers no visual " + Quoted(Visual) + " (-visual)");
}
