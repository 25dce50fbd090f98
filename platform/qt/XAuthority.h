#pragma once
// An X server that refused the connection and said why: one line naming the
// display and the server's words, and when those are about authorisation,
// which authority file the connection offered and whether it exists. Ends
// the process with status 1.
#include <string>

[[noreturn]] void QuitRefused(const std::string& Display, const std::string& Refusal);
