// Every test program brings up the application once; CTest selects Qt's
// offscreen platform, so no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Forms.h"
#include "Version.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    Application->SetTitle("Galdrix " GALDRIX_VERSION);
    const int Result = RUN_ALL_TESTS();
    Application->DestroyForms();
    // The verdict is handed to exit itself: in the browser, once a test has
    // made the program wait, main runs on a stack the page resumed, and what
    // it returns reaches no one.
    std::exit(Result);
}
