#pragma once

// The whole program from start to end: the start-up, the main window, the login and the message loop.
// Answers the process's exit code.
int ProgramMain(int argc, char* argv[]);
