#pragma once
// libxcb writes a server's refusal to standard error itself, unprefixed:
// while one of these lives, standard error is lent to a pipe, so that what
// was written comes back as the reason instead of reaching the player as a
// stray line. A missed deadline (AnswerDeadline.h) is still said on the real
// standard error. When no pipe can be made nothing is lent, and nothing
// comes back.
#include <string>

class TLentStderr {
public:
    TLentStderr();
    ~TLentStderr() { GiveBack(); }
    TLentStderr(const TLentStderr&) = delete;
    TLentStderr& operator=(const TLentStderr&) = delete;

    // Standard error back where it was, and what was written to it meanwhile,
    // without its trailing newlines; empty on any later call.
    std::string GiveBack();

private:
    int FPipe[2] = {-1, -1};
    int FSaved = -1;
};
