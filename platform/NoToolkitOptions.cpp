// The toolkit options of a backend whose system takes none from a program's
// arguments: Windows gives a program no options of its own, and a page hands
// it none.
#include "ToolkitOptions.h"

std::span<const TToolkitOption> ToolkitOptions() { return {}; }

const char* ToolkitOptionsUsage() { return ""; }
