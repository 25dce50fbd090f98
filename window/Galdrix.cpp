// The program: the main window, the About window kept hidden until asked for,
// and the event loop until the main window closes.
#include <cstdio>
#include <cstdlib>

#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

bool HasDisplay()
{
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* Value = std::getenv(Name);
        if (Value && *Value)
            return true;
    }
    return false;
}

}  // namespace

int main()
{
    if (!HasDisplay()) {
        std::fputs("galdrix: no display found (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    Application->Initialize();
    Application->SetTitle("Galdrix 1.0");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return 0;
}
