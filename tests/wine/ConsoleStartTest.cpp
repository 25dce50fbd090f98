// What the console companion (galdrix.com) starts: the game beside it, with
// the arguments it was given as they were typed, however it was started: by
// a bare name from cmd's prompt or by its quoted path, blanks and all, as
// the installer's shortcuts and other programs start it.
#include <gtest/gtest.h>

#include <string>

#include "Sys.h"

TEST(ConsoleStart, TheGameGetsItsOwnQuotedPathAndTheArgumentsAsTyped)
{
    const std::wstring Installed = L"C:\\Program Files\\Galdrix\\galdrix.com";
    const std::wstring Game = L"\"C:\\Program Files\\Galdrix\\galdrix.exe\"";
    const struct {
        const wchar_t* Typed;
        std::wstring Line;
    } Cases[] = {
        {L"\"C:\\Program Files\\Galdrix\\galdrix.com\" --version", Game + L" --version"},
        {L"\"C:\\Program Files\\Galdrix\\galdrix.com\"", Game},
        {L"\"C:\\Program Files\\Galdrix\\galdrix.com\" \t \"two words\"  -x", Game + L" \"two words\"  -x"},
        {L"\"C:\\Program Files\\Galdrix\\galdrix\" --help", Game + L" --help"},
        {L"galdrix --help", Game + L" --help"},
        {L"galdrix\t-x  \"a b\"", Game + L" -x  \"a b\""},
        {L"galdrix.com", Game},
        {L"galdrix   ", Game},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(C.Typed)));
        const Sys::TGameStart Start = Sys::GameStart(Installed, C.Typed);
        EXPECT_EQ(Start.CommandLine, C.Line) << "the game's path quoted once, with no quote of the companion's left "
                                                "over, then the arguments as typed";
        EXPECT_EQ(Start.Program, L"C:\\Program Files\\Galdrix\\galdrix.exe");
    }
}

// The game is the program of the companion's own name with ".exe", in its
// folder, whatever the folder's name holds.
TEST(ConsoleStart, TheGameIsTheProgramOfTheSameNameBesideTheCompanion)
{
    const struct {
        const wchar_t* Companion;
        const wchar_t* Program;
    } Cases[] = {
        {L"C:\\Games\\GALDRIX.COM", L"C:\\Games\\GALDRIX.exe"},
        {L"C:\\Games.d\\galdrix", L"C:\\Games.d\\galdrix.exe"},
        {L"Z:/home/me/my games/galdrix.com", L"Z:/home/me/my games/galdrix.exe"},
    };
    for (const auto& C : Cases) {
        const Sys::TGameStart Start = Sys::GameStart(C.Companion, L"galdrix -x");
        EXPECT_EQ(Start.Program, C.Program);
        EXPECT_EQ(Start.CommandLine, L"\"" + std::wstring(C.Program) + L"\" -x");
    }
}
