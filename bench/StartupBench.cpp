// Start-up inside the program: both windows built from their stored layouts,
// as the game starts, and the main window's first frame composed. The toolkit
// itself is already up (BenchMain), so this is the share of start-up that is
// the game's own.
#include <memory>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "Unit2.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& State)
{
    for (auto _ : State) {
        auto Main = std::make_unique<TForm1>(nullptr);
        auto About = std::make_unique<TForm2>(nullptr);
        Main->Show();
        benchmark::DoNotOptimize(GrabWindow(*Main));
        State.PauseTiming();
        About.reset();
        Main.reset();
        State.ResumeTiming();
    }
}
PAINT_BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
