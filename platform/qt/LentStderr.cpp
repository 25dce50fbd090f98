// Standard error lent to a pipe (see LentStderr.h).
#include "LentStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "AnswerDeadline.h"

// The constructor points descriptor 2 at a pipe and GiveBack undoes it; -1 marks a descriptor not
// held, which makes a second GiveBack harmless.
TLentStderr::TLentStderr()
{
    if (pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        FPipe[0] = FPipe[1] = -1;
        return;
    }
    // Copied to 3 or above, so the copy never lands on a standard descriptor.
    FSaved = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (FSaved >= 0) {
        SayMissedAnswerOn(FSaved);
        dup2(FPipe[1], 2);
    }
}

std::string TLentStderr::GiveBack()
{
    std::string Written;
    if (FSaved >= 0) {
        dup2(FSaved, 2);
        close(std::exchange(FSaved, -1));
        SayMissedAnswerOn(2);
    }
    if (FPipe[0] >= 0) {
        // With our write ends closed, read meets the end of the data; O_NONBLOCK stops it waiting
        // if another process still holds one.
        close(std::exchange(FPipe[1], -1));
        char Buffer[1024];
        ssize_t N = 0;
        while ((N = read(FPipe[0], Buffer, sizeof Buffer)) > 0)
            Written.append(Buffer, static_cast<std::size_t>(N));
        close(std::exchange(FPipe[0], -1));
        while (!Written.empty() && (Written.back() == '\n' || Written.back() == '\0'))
            Written.pop_back();
    }
    return Written;
}
