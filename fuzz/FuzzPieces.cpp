// libFuzzer target: piece definition lines read by a new well's NewGame and
// played on (see CheckPieceLines). A broken promise aborts with its reason.
#include <cstdio>
#include <cstdlib>

#include "Checks.h"
#include "Forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Fault = CheckPieceLines(Data, Size);
    if (!Fault.empty()) {
        std::fprintf(stderr, "fuzz_pieces: %s\n", Fault.c_str());
        std::abort();
    }
    return 0;
}
