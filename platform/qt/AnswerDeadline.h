#pragma once
// The deadline over a display's answer while a connection to it is being
// made: a display that takes the connection and then says nothing would
// keep the check waiting for ever, while a live one answers in
// milliseconds. Past the deadline one line says that the display did not
// answer, and the process ends with status 1. While it lives it holds the
// process's one alarm (TProcessAlarm), so it cannot be nested.
#include <string>

#include "Startup.h"

constexpr unsigned AnswerSeconds = 5;

class TAnswerDeadline {
public:
    explicit TAnswerDeadline(const std::string& Display);

private:
    TProcessAlarm FAlarm;
};

// Runs Connect under a deadline for Display and returns what it returned.
template <typename F>
auto WithDeadline(const std::string& Display, F Connect)
{
    const TAnswerDeadline Deadline(Display);
    return Connect();
}

// Where the line past the deadline is written: standard error (2) unless
// that is lent out, when the descriptor that keeps it is said instead.
void SayMissedAnswerOn(int Fd);
