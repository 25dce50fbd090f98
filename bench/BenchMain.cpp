// Every benchmark program brings up the application once, as the game does,
// so that controls get their surfaces and fonts; Qt's offscreen platform is
// chosen by `make bench`.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "Forms.h"

namespace {

// The console table, where a figure that concerns painting also says which
// share of a 60 Hz frame (16.7 ms) one operation takes, by wall-clock time.
class TFrameShareReporter final : public benchmark::ConsoleReporter {
public:
    explicit TFrameShareReporter(OutputOptions Options) : ConsoleReporter(Options) {}

    void ReportRuns(const std::vector<Run>& Reports) override
    {
        std::vector<Run> Runs = Reports;
        for (Run& R : Runs) {
            if (!FrameShareFigures().contains(R.run_name.function_name))
                continue;
            // Mean, median and deviation are times as well; the coefficient of
            // variation is not.
            const bool IsTime = R.run_type == Run::RT_Iteration || R.aggregate_unit == benchmark::kTime;
            if (R.iterations <= 0 || !IsTime)
                continue;
            const double Seconds = R.real_accumulated_time / static_cast<double>(R.iterations);
            char Share[48];
            std::snprintf(Share, sizeof Share, "%.2f%% of a frame", 100.0 * Seconds * 60.0);
            R.report_label = R.report_label.empty() ? Share : R.report_label + ", " + Share;
        }
        ConsoleReporter::ReportRuns(Runs);
    }
};

// The value of the library's flag Name as given (the last one counts), read
// before the library takes its flags out of the arguments.
std::string_view FlagValue(int argc, char** argv, std::string_view Name, std::string_view Default)
{
    std::string_view Value = Default;
    for (int I = 1; I < argc; ++I) {
        const std::string_view Arg = argv[I];
        if (Arg.size() > Name.size() + 2 && Arg.starts_with("--") && Arg.substr(2, Name.size()) == Name &&
            Arg[Name.size() + 2] == '=')
            Value = Arg.substr(Name.size() + 3);
    }
    return Value;
}

}  // namespace

int main(int argc, char** argv)
{
    // The table above stands in for the console format only: any other
    // format gets the library's own reporter. Colours as the library's own
    // console would have them.
    const bool Console = FlagValue(argc, argv, "benchmark_format", "console") == "console";
    const std::string_view Colour = FlagValue(argc, argv, "benchmark_color", "auto");
    const bool Coloured = Colour == "auto" ? isatty(STDOUT_FILENO) != 0 : (Colour == "true" || Colour == "yes");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Application->Initialize();
    TFrameShareReporter Reporter(Coloured ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(Console ? &Reporter : nullptr);
    benchmark::Shutdown();
    Application->DestroyForms();
    return 0;
}
