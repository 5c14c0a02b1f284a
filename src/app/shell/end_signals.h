#pragma once

// The signals by which a terminal or a session asks a program to end (Ctrl+C, a kill, logging out)
// are held back from the start, so that none ends the program in the middle of a frame; the frame loop
// asks for them instead and shuts down in order. Call before any thread starts, so that every thread
// holds them back too.
void holdEndSignals();

// Whether one of those signals arrived since the last call.
bool endRequested();

// The signal that arrived since the last call (SIGINT, SIGTERM or SIGHUP); 0 when none did.
int takeEndSignal();

// The exit status a shell gives a program ended by that signal: 128 and its number (130 for SIGINT,
// 143 for SIGTERM).
constexpr int statusForSignal(int signal) { return 128 + signal; }

// Waits at most the milliseconds given for one of those signals; whether one arrived. The frame loop
// rests here while its window is out of sight and nothing is drawn.
bool awaitEndSignal(int milliseconds);
