// The Win32 backend (the Windows build, run under Wine): the whole main
// window composed into its pixels, as the window's paint does it, at 100, 150
// and 200 %. The surfaces stay at the device scale of start, so one density
// copies them as they are and the others resample them.
#include <cstdint>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ControlImpl.h"
#include "Peer.h"

namespace {

void BM_Win32ComposeMainWindow(benchmark::State& State)
{
    TForm1& F = MainWindow();
    F.SettleSizes();
    auto* Peer = static_cast<TWin32Peer*>(F.Impl().Peer.get());
    const int Dpi = static_cast<int>(State.range(0));
    const int Width = Sys::Physical(F.Width(), Dpi);
    const int Height = Sys::Physical(F.Height(), Dpi);
    std::vector<std::uint32_t> Bits(static_cast<std::size_t>(Width) * Height);
    // The first composition paints what is pending; the figure is the
    // composition alone, as a paint of the window that is up to date.
    Peer->Compose(Bits.data(), Width, Height, Dpi);
    std::size_t Black = 0;
    for (const std::uint32_t Pixel : Bits)
        Black += Pixel == 0xFF000000u ? 1 : 0;
    if (Black == Bits.size())
        State.SkipWithError("the window composed to nothing but its black ground");
    for (auto _ : State) {
        Peer->Compose(Bits.data(), Width, Height, Dpi);
        benchmark::DoNotOptimize(Bits.data());
        benchmark::ClobberMemory();
    }
    State.SetLabel(std::to_string(Width) + " x " + std::to_string(Height));
}
PAINT_BENCHMARK(BM_Win32ComposeMainWindow)->Arg(96)->Arg(144)->Arg(192)->Unit(benchmark::kMicrosecond);

}  // namespace
