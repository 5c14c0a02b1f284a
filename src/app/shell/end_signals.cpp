/*
 * Blocks the interrupt, terminate and hang-up signals so they stay pending rather than delivered,
 * then lets the frame loop collect them with sigtimedwait, at once or after a bounded wait; each
 * collected signal leaves the pending set.
 */
#include "app/shell/end_signals.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {
sigset_t endSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}
}  // namespace

void holdEndSignals() {
    const sigset_t signals = endSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool endRequested() { return awaitEndSignal(0); }

int takeEndSignal() {
    const sigset_t signals = endSignals();
    const timespec now{0, 0};
    const int signal = sigtimedwait(&signals, nullptr, &now);
    return signal > 0 ? signal : 0;
}

bool awaitEndSignal(int milliseconds) {
    const sigset_t signals = endSignals();
    // 50 ms gives {0 s, 50000000 ns}; 1500 gives {1 s, 500000000 ns}.
    const timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    return sigtimedwait(&signals, nullptr, &wait) > 0;
}
