#pragma once
// The device scale of the browser's surfaces (Text.cpp). Browser backend only.

namespace Web {

// Canvas pixels per logical pixel on a page whose device pixel ratio is
// Ratio: a whole number, rounded up, so that the browser only ever shrinks a
// canvas to the page's density (sharp) and never stretches one (blurred). A
// ratio a hair above a whole one, as a zoom step leaves it, counts as that
// one; never below 1.
int DeviceScaleFor(double Ratio);

}  // namespace Web
