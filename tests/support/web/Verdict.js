// Ahead of the unit programs' own code. Once a test has made the program
// wait, main's stack is put aside and emscripten takes what the unwound call
// returned for the status; a program whose page then has nothing left to
// wake it would end there, halfway, as passed. From main's first wait on the
// status is a failure, until the test main's exit hands on GoogleTest's
// verdict.
Module['postRun'] = [function() { process.exitCode = 1; }];
