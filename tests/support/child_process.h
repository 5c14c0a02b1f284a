#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs body in a child process and gives back its exit status: -1 when it did not exit normally
// (a signal ended it), -2 when it was still running after timeoutSeconds (it is then killed).
inline int exitStatusOf(const std::function<int()>& body, unsigned timeoutSeconds = 60) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(timeoutSeconds);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
