// Text measured in device pixels (see DeviceText.h).
#include "DeviceText.h"

#include "Surface.h"

namespace {

int Logical(int Device, int Scale) { return (Device + Scale - 1) / Scale; }

}  // namespace

int DeviceTextWidth(TDeviceMeasure Measure, const TFont& Font, const std::string& Text)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Measure(Font, Text, Scale, W, H);
    return Logical(W, Scale);
}

int DeviceTextHeight(TDeviceMeasure Measure, const TFont& Font)
{
    const int Scale = TSurface::DeviceScale();
    int W = 0;
    int H = 0;
    Measure(Font, "", Scale, W, H);
    return Logical(H, Scale);
}
