// The standard streams of a GUI program, and the console program's way into
// the game (galdrix.com).
#include "Win.h"

#include <cstdio>
#include <io.h>

namespace Sys {

int OpenStandardStreams()
{
    int Missing = 0;
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (_get_osfhandle(Fd) < 0)
            Missing |= 1 << Fd;
    }
    if (!Missing)
        return 0;
    // Started from a console (cmd, PowerShell, galdrix.com): what is printed
    // goes there. Refused when the system has attached one already (Wine
    // does for a console program's child), which serves as well.
    const bool Console = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE || GetLastError() == ERROR_ACCESS_DENIED;
    FILE* Ignored = nullptr;
    if (Missing & 1)
        freopen_s(&Ignored, Console ? "CONIN$" : "NUL", "r", stdin);
    if (Missing & 2)
        freopen_s(&Ignored, Console ? "CONOUT$" : "NUL", "w", stdout);
    if (Missing & 4)
        freopen_s(&Ignored, Console ? "CONOUT$" : "NUL", "w", stderr);
    return Console ? 0 : Missing;
}

namespace {

// What follows the program's own name on a command line, as Windows splits
// it: a quoted name ends at the next quote, a bare one at a blank.
const wchar_t* ArgumentsOf(const wchar_t* Line)
{
    if (*Line == L'"') {
        for (++Line; *Line && *Line != L'"'; ++Line) {}
        if (*Line)
            ++Line;
    } else {
        for (; *Line && *Line != L' ' && *Line != L'\t'; ++Line) {}
    }
    while (*Line == L' ' || *Line == L'\t')
        ++Line;
    return Line;
}

std::wstring OwnPath()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD N = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (N == 0)
            return {};
        if (N < Path.size()) {
            Path.resize(N);
            return Path;
        }
        Path.resize(Path.size() * 2);
    }
}

}  // namespace

TGameStart GameStart(const std::wstring& Companion, const std::wstring& CommandLine)
{
    TGameStart Game{Companion, {}};
    std::wstring& Program = Game.Program;
    const std::size_t Dot = Program.find_last_of(L'.');
    const std::size_t Slash = Program.find_last_of(L"\\/");
    if (Dot == std::wstring::npos || (Slash != std::wstring::npos && Dot < Slash))
        Program += L".exe";
    else
        Program.replace(Dot, std::wstring::npos, L".exe");
    // The arguments go on as they were typed: the game splits them as it
    // would have.
    const wchar_t* Arguments = ArgumentsOf(CommandLine.c_str());
    Game.CommandLine = L"\"" + Program + L"\"";
    if (*Arguments)
        Game.CommandLine += std::wstring(L" ") + Arguments;
    return Game;
}

int RunGameFromConsole()
{
    TGameStart Game = GameStart(OwnPath(), GetCommandLineW());
    const std::wstring& Program = Game.Program;

    // Started with a console of its own, one with a window and nobody else
    // in it (a double click in a file manager), the companion has nobody to
    // print for: that console goes before the game starts, so that the game
    // cannot take it up either and no empty window stays beside it. (Wine's
    // console for a program started from a terminal has no window.)
    DWORD Attached[2];
    const bool OwnConsole = GetConsoleProcessList(Attached, 2) == 1 && GetConsoleWindow() != nullptr;
    if (OwnConsole)
        FreeConsole();

    // The game, a GUI program, gets no standard streams unless handed them.
    // Before Windows 8 a console's handle means nothing to a process that is
    // not attached to it: the game finds that stream missing and takes it
    // from this console (OpenStandardStreams).
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = OwnConsole ? 0 : STARTF_USESTDHANDLES;
    const DWORD Ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE* Slots[] = {&Start.hStdInput, &Start.hStdOutput, &Start.hStdError};
    for (int I = 0; I < 3 && !OwnConsole; ++I) {
        const HANDLE Handle = GetStdHandle(Ids[I]);
        if (Handle && Handle != INVALID_HANDLE_VALUE)
            DuplicateHandle(GetCurrentProcess(), Handle, GetCurrentProcess(), Slots[I], 0, TRUE, DUPLICATE_SAME_ACCESS);
    }
    PROCESS_INFORMATION Child{};
    const bool Started = CreateProcessW(Program.c_str(), Game.CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &Start, &Child) != FALSE;
    const DWORD Error = GetLastError();
    for (HANDLE* Slot : Slots) {
        if (*Slot)
            CloseHandle(*Slot);
    }
    if (!Started) {
        const std::size_t Slash = Program.find_last_of(L"\\/");
        const std::size_t Name = Slash == std::wstring::npos ? 0 : Slash + 1;
        std::string Utf8(Program.size() * 3, '\0');
        const int N = WideCharToMultiByte(CP_UTF8, 0, Program.c_str() + Name, static_cast<int>(Program.size() - Name),
                                          Utf8.data(), static_cast<int>(Utf8.size()), nullptr, nullptr);
        Utf8.resize(static_cast<std::size_t>(std::max(N, 0)));
        std::fprintf(stderr, "galdrix: cannot start %s (Windows error %lu)\n", Utf8.c_str(),
                     static_cast<unsigned long>(Error));
        return 1;
    }
    CloseHandle(Child.hThread);
    WaitForSingleObject(Child.hProcess, INFINITE);
    DWORD Status = 1;
    GetExitCodeProcess(Child.hProcess, &Status);
    CloseHandle(Child.hProcess);
    return static_cast<int>(Status);
}

}  // namespace Sys
