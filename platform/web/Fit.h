#pragma once
// The page fitted to its screen again (a resize, a zoom, a turn of the
// device, a new density): the surfaces drawn at the device scale the fitted
// picture needs, the windows kept on the page. Browser backend only.

namespace Web {

// Canvas pixels per logical pixel on a page whose device pixel ratio is
// Ratio (the browser's, times the desktop's fitted scale): a whole number,
// rounded up, so that the browser only ever shrinks a canvas to the page's
// density (sharp) and never stretches one (blurred). A ratio a hair above a
// whole one, as a zoom step leaves it, counts as that one; never below 1.
int DeviceScaleFor(double Ratio);

void FitAgain();

}  // namespace Web
