#pragma once

// The signals by which a terminal or a session asks a program to end (Ctrl+C, a kill, logging out)
// are held back from the start, so that none ends the program in the middle of a frame; the frame loop
// asks for them instead and shuts down in order. Call before any thread starts, so that every thread
// holds them back too.
void holdEndSignals();

// Whether one of those signals arrived since the last call.
bool endRequested();

// Waits at most the milliseconds given for one of those signals; whether one arrived. The frame loop
// rests here while its window is out of sight and nothing is drawn.
bool awaitEndSignal(int milliseconds);
