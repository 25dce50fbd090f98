// The floor under the page's first frame: a program built as the game is
// (the same compile and link options, its one wait made resumable), that
// hands one rectangle to a canvas the size of the game's window and does
// nothing else. first-frame.js measures the game beside it.
#include <emscripten.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Width = 434;
constexpr int Height = 408;

}  // namespace

// The canvas counts what it took as the game's does (data-frames), so that
// one watcher serves both.
EM_JS(void, floor_present, (const std::uint8_t* Pixels, int W, int H), {
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    document.body.appendChild(c);
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, W * H * 4), W, H), 0, 0);
    c.dataset.frames = '1';
});

// What the game's loop waits on, so that Asyncify instruments as it does there.
EM_JS(void, galdrix_wait, (int Milliseconds),
      { return Asyncify.handleSleep(function(resume) { setTimeout(resume, Math.max(0, Milliseconds)); }); });

int main()
{
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Width) * Height, 0xFFE7FEE2u);
    // A throw the program can reach, so that the exceptions' machinery is
    // linked in as the game's is.
    try {
        for (int Y = 40; Y < 120; ++Y)
            for (int X = 40; X < 200; ++X)
                Pixels[static_cast<std::size_t>(Y) * Width + X] = 0xFF800000u;
        if (Pixels.empty())
            throw std::runtime_error("no pixels");
    } catch (const std::exception&) {
        return 1;
    }
    floor_present(reinterpret_cast<const std::uint8_t*>(Pixels.data()), Width, Height);
    galdrix_wait(0);
    return 0;
}
