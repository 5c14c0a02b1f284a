/*
 * Blocks SIGINT, SIGTERM and SIGHUP and takes pending ones without waiting.
 */
#include "app/end_signals.h"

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

bool endRequested() {
    const sigset_t signals = endSignals();
    const timespec now{0, 0};
    // A zero timeout takes one pending signal, or returns -1 at once when none is pending.
    return sigtimedwait(&signals, nullptr, &now) > 0;
}
