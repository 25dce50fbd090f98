// The scale check before the main window is shown (see Startup.h).
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Startup.h"
#include "SysUtils.h"

namespace {

// The settings that scale the window, as set, for the line that refuses them.
std::string ScaleSource()
{
    std::string Result;
    for (const char* Name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (const std::string Value = Env(Name); !Value.empty())
            Result += (Result.empty() ? "" : " with ") + std::string(Name) + "=" + EscapeText(Value);
    return Result.empty() ? "the desktop's scale" : Result;
}

}  // namespace

void CheckScale(int Width, int Height)
{
    double Largest = 0;
    for (const QScreen* Screen : QGuiApplication::screens()) {
        const double Scale = Screen->devicePixelRatio();
        if (!std::isfinite(Scale) || Scale < MinimumScale) {
            char Text[64];
            std::snprintf(Text, sizeof Text, "%g", Scale);
            Quit(2, ScaleSource() + " makes the scale " + Text + "; it must be a number of at least 0.25");
        }
        Largest = std::max(Largest, Scale);
    }
    // Surfaces hold whole device pixels per logical pixel.
    const double Blocks = std::ceil(Largest);
    const double DeviceWidth = Width * Blocks;
    const double DeviceHeight = Height * Blocks;
    if (DeviceWidth * DeviceHeight > static_cast<double>(MaximumWindowPixels)) {
        char Text[160];
        std::snprintf(Text, sizeof Text, " makes the window %.0f × %.0f pixels; at most %lld (64 MiB) are allowed",
                      DeviceWidth, DeviceHeight, static_cast<long long>(MaximumWindowPixels));
        Quit(2, ScaleSource() + Text);
    }
}
