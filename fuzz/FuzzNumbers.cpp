// libFuzzer target: any text through StrToInt, StringToColor and IntToStr
// (see CheckNumberText). A broken promise aborts with its reason.
#include <cstdio>
#include <cstdlib>

#include "Checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string Fault = CheckNumberText(Data, Size);
    if (!Fault.empty()) {
        std::fprintf(stderr, "fuzz_numbers: %s\n", Fault.c_str());
        std::abort();
    }
    return 0;
}
