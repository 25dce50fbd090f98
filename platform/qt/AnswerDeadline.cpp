// The deadline over a display's answer (see AnswerDeadline.h).
#include "AnswerDeadline.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Made ready before the alarm is armed: the handler may only write it out.
char SilentLine[512];
int SilentFd = 2;

void OnSilence(int)
{
    const ssize_t Written = write(SilentFd, SilentLine, std::strlen(SilentLine));
    (void)Written;
    _exit(1);
}

struct sigaction SilenceAction(const std::string& Display)
{
    std::snprintf(SilentLine, sizeof SilentLine, "galdrix: display %s did not answer within %u seconds\n",
                  Quoted(Display).c_str(), AnswerSeconds);
    struct sigaction Action {};
    Action.sa_handler = OnSilence;
    sigemptyset(&Action.sa_mask);
    return Action;
}

}  // namespace

TAnswerDeadline::TAnswerDeadline(const std::string& Display) : FAlarm(SilenceAction(Display), AnswerSeconds) {}

void SayMissedAnswerOn(int Fd) { SilentFd = Fd; }
