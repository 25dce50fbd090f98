// The guard over the start-up (see Startup.h).
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "ControlWidget.h"
#include "Startup.h"
#include "SysUtils.h"

namespace {

// What the toolkit said while starting, as it would have been printed, kept
// where a signal handler can write it without allocating.
char HeldText[16384];
std::size_t HeldLength = 0;
bool Holding = false;
// Once the main window is up and the game's loop runs.
bool InPlay = false;
char CrashLine[512];
// Once the toolkit has started, for the rest of the run.
char RunStackLine[512];
char RunMemoryLine[512];
char RunCrashLines[4][512];
char DescriptorsLine[512];
char MemoryLine[512];
char StackLine[512];
char StalledLine[512];
std::string Starting, Plugin;
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
struct sigaction PreviousActions[std::size(FatalSignals)];
// The deadline over the toolkit's start, which raises SIGALRM.
std::optional<TProcessAlarm> StartupAlarm;
stack_t PreviousStack;

// A stack that ran out leaves none for the handler: it runs on one of its own.
alignas(16) char AlternateStack[64 * 1024];
// Where the main thread's stack may grow to, as far as the limit allows.
std::uintptr_t StackTop = 0;
std::uintptr_t StackLimit = 0;

// The toolkit starts in a second or two, even under the sanitizers on a busy
// machine; one that takes this long waits for something that will not come
// (a server, a bus, a thread).
constexpr unsigned StartupSeconds = 60;

void CopyLine(char (&To)[512], const std::string& Text)
{
    const std::string Line = "galdrix: " + Text + "\n";
    std::snprintf(To, sizeof To, "%s", Line.c_str());
}

void WriteLine(const char* Line) { WriteAll(Line, std::strlen(Line)); }

std::string Formatted(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    // The advice that comes with a missing platform is the toolkit's guess,
    // and a wrong one here: the line before it says what really failed.
    QString Message = qFormatLogMessage(Type, Context, Text);
    Message.remove(QStringLiteral(" Reinstalling the application may fix this problem."));
    Message.remove(QStringLiteral("Reinstalling the application may fix this problem."));
    Message.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    while (Message.endsWith(QLatin1Char('\n')))
        Message.chop(1);
    return EscapeText(Message.toStdString(), true);
}

std::string Limit(int Resource, const char* Option, long long Unit)
{
    rlimit Value{};
    if (getrlimit(Resource, &Value) != 0 || Value.rlim_cur == RLIM_INFINITY)
        return "";
    return std::string("ulimit ") + Option + " is " + std::to_string(static_cast<long long>(Value.rlim_cur) / Unit);
}

// The toolkit waits for every thread it starts (its X event reader, its bus
// connection) and would wait for ever for one that never started: with one
// line naming the limits that may have stopped it, the game ends instead.
void RefuseWithoutThreads(const QString& Text)
{
    static const QString Failed = QStringLiteral("QThread::start: Thread creation error");
    if (!Text.startsWith(Failed))
        return;
    // What follows is the system's reason, as ": why" or " (why)".
    QString Why = Text.mid(Failed.size()).trimmed();
    if (Why.startsWith(QLatin1Char(':')))
        Why = Why.mid(1).trimmed();
    if (Why.startsWith(QLatin1Char('(')) && Why.endsWith(QLatin1Char(')')))
        Why = Why.mid(1, Why.size() - 2);
    std::string Limits;
    for (const std::string& L : {Limit(RLIMIT_NPROC, "-u", 1), Limit(RLIMIT_AS, "-v", 1024)})
        if (!L.empty())
            Limits += (Limits.empty() ? "" : ", ") + L;
    Quit(1, "cannot start a thread (" + EscapeText(Why.toStdString()) + ")" + (Limits.empty() ? "" : "; " + Limits));
}

// The X server could not give a window its pixels (the shared memory the
// toolkit draws into) for lack of memory: the toolkit may still find them
// in its own memory, and the window's next paint tells.
bool AboutMissingPixels(const QMessageLogContext& Context, const QString& Text)
{
    return Context.category && std::strcmp(Context.category, "qt.qpa.xcb") == 0 &&
           Text.contains(QStringLiteral("(%1: ").arg(ENOMEM));
}

void Running(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    RefuseWithoutThreads(Text);
    const std::string Line = Formatted(Type, Context, Text);
    if (AboutMissingPixels(Context, Text)) {
        HoldUntilPainted("galdrix: " + Line + "\n");
        return;
    }
    if (!HoldWhilePainterBegins("galdrix: " + Line + "\n"))
        Say(Line);
}

void WriteHeld() { WriteAll(HeldText, HeldLength); }

[[noreturn]] void StartupFailed()
{
    if (FreeDescriptors(1) == 0)
        WriteLine(DescriptorsLine);
    else if (!MemoryToSpare())
        WriteLine(MemoryLine);
    else
        WriteLine(CrashLine);
    WriteHeld();
    _exit(1);
}

bool StackRanOut(const siginfo_t* Info)
{
    const auto Address = reinterpret_cast<std::uintptr_t>(Info->si_addr);
    // The guard page below the limit counts too.
    return StackLimit && Address < StackTop && Address + 65536 >= StackLimit;
}

// The faults a program makes itself, as against the signals sent to it.
constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

int FaultIndex(int Signal)
{
    const auto* Found = std::find(std::begin(Faults), std::end(Faults), Signal);
    return Found == std::end(Faults) ? -1 : static_cast<int>(Found - std::begin(Faults));
}

void OnFatalSignal(int Signal, siginfo_t* Info, void*)
{
    if ((Signal == SIGSEGV || Signal == SIGBUS) && StackRanOut(Info)) {
        WriteLine(InPlay ? RunStackLine : StackLine);
        _exit(1);
    }
    if (Signal == SIGALRM) {
        WriteLine(StalledLine);
        WriteHeld();
        _exit(1);
    }
    if (Holding)
        StartupFailed();
    // Past the toolkit's start a fault is named, and ends the game as any
    // other memory that cannot be had when there is none left: short of it,
    // the toolkit's painter faults rather than fails. Otherwise it goes where
    // it would have gone: a fault is met again when the instruction runs
    // again (a core for whoever wants one), any other signal is raised anew.
    const int Fault = FaultIndex(Signal);
    if (Fault >= 0) {
        if (!MemoryToSpare()) {
            WriteLine(RunMemoryLine);
            _exit(1);
        }
        WriteLine(RunCrashLines[Fault]);
    }
    const auto* Found = std::find(std::begin(FatalSignals), std::end(FatalSignals), Signal);
    sigaction(Signal, &PreviousActions[Found - std::begin(FatalSignals)], nullptr);
    if (Fault < 0 || Info->si_code <= 0)
        raise(Signal);
}

void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    RefuseWithoutThreads(Text);
    const std::string Line = Formatted(Type, Context, Text) + "\n";
    const std::size_t N = std::min(sizeof HeldText - HeldLength, Line.size());
    std::copy_n(Line.data(), N, HeldText + HeldLength);
    HeldLength += N;
    if (Type == QtFatalMsg) {
        std::fflush(stderr);
        // The toolkit says a plugin could not be loaded, not why: the loader
        // is asked again, and it names the library that is missing.
        if (!Plugin.empty() && FreeDescriptors(1) > 0 && MemoryToSpare()) {
            if (void* Loaded = dlopen(Plugin.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
                dlclose(Loaded);
            } else if (const char* Why = dlerror()) {
                CopyLine(CrashLine, "cannot start the " + Starting + ": " + EscapeText(Why) + "; the toolkit said:");
            }
        }
        StartupFailed();
    }
}

}  // namespace

TStartupGuard::TStartupGuard(const TDisplayTarget& Target)
{
    CopyLine(CrashLine, "cannot start the " + Target.Starting() + "; the toolkit said:");
    CopyLine(DescriptorsLine, "out of file descriptors while starting the " + Target.Starting());
    CopyLine(MemoryLine, "out of memory while starting the " + Target.Starting());
    CopyLine(StalledLine, "the " + Target.Starting() + " did not start within " + std::to_string(StartupSeconds) +
                              " seconds; the toolkit said:");
    const std::string Stack = Limit(RLIMIT_STACK, "-s", 1024);
    CopyLine(StackLine, "out of stack while starting" + (Stack.empty() ? "" : " (" + Stack + ")"));
    CopyLine(RunStackLine, "out of stack" + (Stack.empty() ? "" : " (" + Stack + ")"));
    const std::string Memory = Limit(RLIMIT_AS, "-v", 1024);
    CopyLine(RunMemoryLine, "out of memory" + (Memory.empty() ? "" : " (" + Memory + ")"));
    static const char* const FaultNames[] = {"SIGSEGV", "SIGBUS", "SIGILL", "SIGFPE"};
    for (std::size_t I = 0; I < std::size(Faults); ++I)
        CopyLine(RunCrashLines[I], "crashed by signal " + std::to_string(Faults[I]) + " (" + FaultNames[I] + ")");
    Starting = Target.Starting();
    Plugin = Target.Plugin();
    HeldLength = 0;
    Holding = true;

    rlimit StackSize{};
    const char Here = 0;
    StackTop = reinterpret_cast<std::uintptr_t>(&Here);
    if (getrlimit(RLIMIT_STACK, &StackSize) == 0 && StackSize.rlim_cur != RLIM_INFINITY &&
        StackSize.rlim_cur < StackTop)
        StackLimit = StackTop - StackSize.rlim_cur;
    stack_t Alternate{};
    Alternate.ss_sp = AlternateStack;
    Alternate.ss_size = sizeof AlternateStack;
    sigaltstack(&Alternate, &PreviousStack);

    struct sigaction Action {};
    Action.sa_sigaction = OnFatalSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (std::size_t I = 0; I < std::size(FatalSignals); ++I)
        sigaction(FatalSignals[I], &Action, &PreviousActions[I]);
    StartupAlarm.emplace(Action, StartupSeconds);
    qInstallMessageHandler(Hold);
}

void TStartupGuard::ToolkitStarted()
{
    if (!Holding)
        return;
    Holding = false;
    StartupAlarm.reset();
    qInstallMessageHandler(Running);
    for (std::size_t From = 0; From < HeldLength;) {
        const char* End = static_cast<const char*>(std::memchr(HeldText + From, '\n', HeldLength - From));
        const std::size_t To = End ? static_cast<std::size_t>(End - HeldText) : HeldLength;
        Say(std::string(HeldText + From, To - From));
        From = To + 1;
    }
    HeldLength = 0;
}

void TStartupGuard::Playing() { InPlay = true; }

TStartupGuard::~TStartupGuard()
{
    ToolkitStarted();
    for (std::size_t I = 0; I < std::size(FatalSignals); ++I)
        sigaction(FatalSignals[I], &PreviousActions[I], nullptr);
    sigaltstack(&PreviousStack, nullptr);
}
