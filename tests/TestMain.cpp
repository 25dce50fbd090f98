// Every test program brings up the application once; CTest selects Qt's
// offscreen platform, so no display is needed.
#include <gtest/gtest.h>

#include "Forms.h"
#include "Version.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    Application->SetTitle("Galdrix " GALDRIX_VERSION);
    const int Result = RUN_ALL_TESTS();
    Application->DestroyForms();
    return Result;
}
