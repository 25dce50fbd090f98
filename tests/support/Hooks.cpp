// The part of the test support that every backend shares: paints, boxes and
// figures seen through the platform's own hooks.
#include <map>
#include <utility>

#include "TestSupport.h"

namespace {

std::function<void(TControl& Control)> PaintHook;
std::function<void(const std::string& Text)> MessageHook;
std::function<void(const std::string& Message)> ExceptionHook;
std::map<TCanvas*, std::vector<TFigure>> Recordings;

void TellPaintHook(TControl& Control)
{
    if (PaintHook)
        PaintHook(Control);
}

void InstallMessageBoxHook()
{
    // With both hooks empty the platform's own handling comes back; while either is set, the
    // shared lambda stays installed and picks the hook at call time.
    if (!MessageHook && !ExceptionHook) {
        SetMessageBoxHook(nullptr);
        return;
    }
    SetMessageBoxHook([](const std::string& Text, bool IsError) {
        const auto& Hook = IsError ? ExceptionHook : MessageHook;
        if (Hook)
            Hook(Text);
        // Reports whether a hook took the text: with only MessageHook set, an error finds
        // ExceptionHook empty and yields false.
        return static_cast<bool>(Hook);
    });
}

}  // namespace

void SetPaintHook(std::function<void(TControl& Control)> Hook)
{
    PaintHook = std::move(Hook);
    PaintObserver = PaintHook ? TellPaintHook : nullptr;
}

void SetShowMessageHook(std::function<void(const std::string& Text)> Hook)
{
    MessageHook = std::move(Hook);
    InstallMessageBoxHook();
}

void SetExceptionHook(std::function<void(const std::string& Message)> Hook)
{
    ExceptionHook = std::move(Hook);
    InstallMessageBoxHook();
}

void StartRecording(TCanvas& Canvas)
{
    // The canvas gets a pointer to the vector inside the map. Entries of a std::map keep their
    // address when others are added, so several canvases can record at once. Starting again on the
    // same canvas drops its earlier figures.
    std::vector<TFigure>& Sink = Recordings[&Canvas];
    Sink.clear();
    Canvas.RecordInto(&Sink);
}

std::vector<TFigure> TakeFigures(TCanvas& Canvas)
{
    // Detach the canvas first: erasing the entry below destroys the vector it was writing to.
    Canvas.RecordInto(nullptr);
    const auto It = Recordings.find(&Canvas);
    if (It == Recordings.end())
        return {};
    std::vector<TFigure> Figures = std::move(It->second);
    Recordings.erase(It);
    return Figures;
}
