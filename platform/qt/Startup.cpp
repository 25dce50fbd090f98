// What the start-up jobs share in saying things (see Startup.h).
#include "Startup.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "SysUtils.h"

namespace {

// Writes lines to standard error, ends the process, keeps its one alarm, and measures spare
// descriptors and memory by briefly taking some. Quit goes through Say and Say through WriteAll,
// which calls write directly. This flag is shared by all TProcessAlarm objects and is cleared by
// Disarm.
bool AlarmArmed = false;

}  // namespace

TProcessAlarm::TProcessAlarm(const struct sigaction& Action, unsigned Seconds)
{
    if (std::exchange(AlarmArmed, true))
        std::abort();
    // The action goes in before the clock starts, so the signal cannot meet the previous one.
    sigaction(SIGALRM, &Action, &FPrevious);
    alarm(Seconds);
}

void TProcessAlarm::Disarm()
{
    // The destructor calls this again after an explicit Disarm; only the first call acts.
    if (!std::exchange(FArmed, false))
        return;
    alarm(0);
    sigaction(SIGALRM, &FPrevious, nullptr);
    AlarmArmed = false;
}

void WriteAll(const char* Text, std::size_t Length)
{
    while (Length > 0) {
        const ssize_t N = write(2, Text, Length);
        if (N <= 0)
            return;
        // write may take only part of the text; the loop goes on with the rest.
        Text += N;
        Length -= static_cast<std::size_t>(N);
    }
}

void Say(const std::string& Line)
{
    // Text still buffered in stdio goes out first, which keeps the lines in order.
    std::fflush(stderr);
    const std::string Text = "galdrix: " + Line + "\n";
    WriteAll(Text.data(), Text.size());
}

// Nothing of the program needs tearing down this early or this late, and
// with the toolkit half up its destructors are better left alone.
void Quit(int Status, const std::string& Line)
{
    Say(Line);
    _exit(Status);
}

std::string Env(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

std::string Quoted(const std::string& Text) { return '"' + EscapeText(Text) + '"'; }

std::string WhyFailed(int Error)
{
    switch (Error) {
    case EMFILE:
    case ENFILE: return ": out of file descriptors";
    case ENOMEM:
    case ENOBUFS: return ": out of memory";
    default: return "";
    }
}

int FreeDescriptors(int Wanted)
{
    int Opened[64];
    int Count = 0;
    Wanted = std::min(Wanted, 64);
    // Descriptors stay open until the count is done, or the same one would be counted twice. With
    // two free and Wanted 5, the third attempt fails and the result is 2.
    while (Count < Wanted) {
        const int Fd =
            Count == 0 ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : fcntl(Opened[0], F_DUPFD_CLOEXEC, 0);
        if (Fd < 0)
            break;
        Opened[Count++] = Fd;
    }
    for (int I = 0; I < Count; ++I)
        close(Opened[I]);
    return Count;
}

bool MemoryToSpare()
{
    constexpr std::size_t Probe = std::size_t(16) << 20;
    void* P = mmap(nullptr, Probe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (P == MAP_FAILED)
        return false;
    munmap(P, Probe);
    return true;
}

int OpenStandardDescriptors()
{
    int Closed = 0;
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (fcntl(Fd, F_GETFD) != -1)
            continue;
        // One bit per descriptor: 0 and 2 closed gives 1 | 4 = 5.
        Closed |= 1 << Fd;
        // open returns the lowest free descriptor, which is this one.
        const int Null = open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Null >= 0 && Null != Fd) {
            dup2(Null, Fd);
            close(Null);
        }
    }
    return Closed;
}
