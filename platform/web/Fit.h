#pragma once
// The page fitted to its screen again (a resize, a zoom, a turn of the
// device, a new density): the surfaces drawn at the device scale the fitted
// picture needs, the windows kept on the page. Browser backend only.

namespace Web {

void FitAgain();

}  // namespace Web
