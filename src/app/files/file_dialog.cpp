/*
 * Finds a zenity or kdialog program on PATH, builds the argument vector that asks one of the three
 * file questions with it, and runs it as a child process whose standard output is read without
 * blocking. chooseDialogTool picks the tool from the setting and the desktop, and dialogArguments
 * turns a tool and a question into argv. DialogProcess::start spawns that argv, and the caller
 * then calls poll once per frame until it returns true before reading answered and answer. stop,
 * which start, the move assignment and the destructor also run, ends any program still running, so
 * one object tracks at most one child.
 */
#include "app/files/file_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

// posix_spawn is handed this, so the dialog gets the editor's environment as it stands.
extern char** environ;

namespace {
// The program's path in the first folder of PATH that holds it as an executable file; empty when none.
std::string findOnPath(const char* path, const char* name) {
    // A null PATH finds nothing.
    if (path == nullptr) return {};
    std::string_view folders(path);
    while (true) {
        const std::size_t colon = folders.find(':');
        // For the last entry colon is npos and substr takes the rest, so the last folder is tried
        // like the others: "/usr/bin:/bin" tries /usr/bin/zenity, then /bin/zenity.
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry is the working folder; a dialog is never taken from there.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = std::string(folder) + "/" + name;
            struct stat info {};
            // stat follows links, so a link to an executable file counts; a folder, or a file this
            // user may not execute, is passed over.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

DialogTool found(DialogKind kind, const char* path) {
    const std::string program = findOnPath(path, kind == DialogKind::Zenity ? "zenity" : "kdialog");
    // A program not found gives the default DialogTool, whose kind is Prompt, which is how
    // chooseDialogTool tells that nothing was found.
    return program.empty() ? DialogTool{} : DialogTool{kind, program};
}

std::string absolute(const std::string& file) {
    std::error_code error;
    // The error_code overload returns the name as given, rather than throwing, when absolute
    // fails. lexically_normal takes out "." and ".." parts without looking at the disk:
    // "towns/../a.json" in /home/u becomes /home/u/a.json.
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    return error ? file : full.lexically_normal().string();
}

std::string fileNameOf(const std::string& file) { return std::filesystem::path(file).filename().string(); }
}  // namespace

DialogTool chooseDialogTool(const char* setting, const char* path, const char* desktop) {
    // A null setting counts as empty, and empty, "auto" or any other unrecognised value falls
    // through to the automatic choice below.
    const std::string_view asked = setting != nullptr ? setting : "";
    if (asked == "prompt") return {};
    if (asked == "zenity") return found(DialogKind::Zenity, path);
    if (asked == "kdialog") return found(DialogKind::Kdialog, path);
    // Any value holding KDE, such as "KDE" or "ubuntu:KDE", puts kdialog first.
    const bool kde = desktop != nullptr && std::string_view(desktop).find("KDE") != std::string_view::npos;
    const DialogKind first = kde ? DialogKind::Kdialog : DialogKind::Zenity;
    const DialogKind second = kde ? DialogKind::Zenity : DialogKind::Kdialog;
    for (const DialogKind kind : {first, second}) {
        const DialogTool tool = found(kind, path);
        if (tool.kind != DialogKind::Prompt) return tool;
    }
    return {};
}

std::vector<std::string> dialogArguments(const DialogTool& tool, FileQuestion question, const std::string& file) {
    const std::string where = absolute(file);
    const std::string replace = "A file named " + fileNameOf(file) + " is there already. Replace it with this town?";
    switch (tool.kind) {
    case DialogKind::Prompt: return {};
    case DialogKind::Zenity:
        switch (question) {
        case FileQuestion::Open:
            // zenity takes each option and its value as one "--name=value" entry, so a path with
            // spaces stays a single argument.
            return {tool.program, "--file-selection", "--title=Open a town", "--filename=" + where,
                    "--file-filter=Towns (*.json) | *.json", "--file-filter=All files | *"};
        case FileQuestion::SaveAs:
            return {tool.program, "--file-selection", "--save", "--title=Save the town as", "--filename=" + where,
                    "--file-filter=Towns (*.json) | *.json", "--file-filter=All files | *"};
        case FileQuestion::Replace:
            return {tool.program, "--question", "--no-markup", "--title=Replace a town file", "--text=" + replace};
        }
        break;
    case DialogKind::Kdialog:
        switch (question) {
        case FileQuestion::Open:
            // kdialog takes the title and the start path as entries of their own; the filter gives
            // the pattern first, then the label after "|".
            return {tool.program, "--title", "Open a town", "--getopenfilename", where, "*.json|Towns (*.json)"};
        case FileQuestion::SaveAs:
            return {tool.program, "--title", "Save the town as", "--getsavefilename", where, "*.json|Towns (*.json)"};
        case FileQuestion::Replace:
            return {tool.program, "--title", "Replace a town file", "--warningyesno", replace};
        }
        break;
    }
    return {};
}

DialogProcess& DialogProcess::operator=(DialogProcess&& other) noexcept {
    // Without this check, stop would end the very program that is to be kept.
    if (this == &other) return *this;
    // The program this object ran until now is ended, not left running untracked.
    stop();
    // other is left with -1 and no answer, so its own stop or destructor does nothing.
    pid_ = std::exchange(other.pid_, -1);
    output_ = std::exchange(other.output_, -1);
    written_ = std::move(other.written_);
    answered_ = std::exchange(other.answered_, false);
    return *this;
}

bool DialogProcess::start(const std::vector<std::string>& arguments) {
    stop();
    if (arguments.empty()) return false;
    int pipe[2];
    // With O_CLOEXEC, neither pipe end survives the exec except through the dup2 onto standard
    // output. The dialog therefore holds only that copy, and the read end reaches end of file once
    // standard output is closed.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    std::vector<char*> argv;
    // posix_spawn takes char* const[]; these pointers point into arguments, which stays alive
    // until the call returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The editor holds the end signals back (end_signals.h); the dialog is to take them as usual.
    sigset_t none, ends;
    sigemptyset(&none);
    sigemptyset(&ends);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ends, signal);
    // An empty mask undoes the blocked signals the child would otherwise inherit from the editor.
    posix_spawnattr_setsigmask(&attributes, &none);
    // Puts these four back to their default action in the child, whatever the editor set for them.
    posix_spawnattr_setsigdefault(&attributes, &ends);
    // A group of its own, led by the program: ending the group ends whatever it started too.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The attribute values set above take effect only with their flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    // argv[0] is used as a path and is not looked up on PATH, which is why tool.program holds the
    // full path findOnPath found.
    const int started = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe[1]);
    // posix_spawn returns an error number instead of setting errno.
    if (started != 0) {
        ::close(pipe[0]);
        return false;
    }
    ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    output_ = pipe[0];
    written_.clear();
    answered_ = false;
    return true;
}

bool DialogProcess::poll() {
    // With no program running, poll reports it ended; answered keeps its last value.
    if (pid_ <= 0) return true;
    char buffer[4096];
    for (;;) {
        // Reads until end of file or EAGAIN. Bytes past the cap are still read and dropped, so the
        // pipe keeps draining and the program is never held up on a full pipe.
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got > 0) {
            // A file name is short; a program that writes without end is not read without end.
            if (written_.size() < 65536) written_.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    int status = 0;
    // 0 means it still runs; -1 counts as ended, with answered false.
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == 0) return false;
    // Whatever it wrote just before it ended.
    for (ssize_t got; (got = ::read(output_, buffer, sizeof buffer)) > 0;)
        if (written_.size() < 65536) written_.append(buffer, static_cast<std::size_t>(got));
    ::close(output_);
    output_ = -1;
    // Whatever it started and left behind ends with it.
    if (ended > 0) ::kill(-pid_, SIGKILL);
    pid_ = -1;
    // A cancelled dialog, an error or a death by signal all give false.
    answered_ = ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

std::string DialogProcess::answer() const {
    // With no newline, find gives npos and substr takes the whole text: "/home/u/a.json\n" gives
    // "/home/u/a.json".
    std::string line = written_.substr(0, written_.find('\n'));
    // A line ended with CR LF loses its CR as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void DialogProcess::stop() {
    if (pid_ > 0) {
        // The whole group: a wrapper's children end with it.
        ::kill(-pid_, SIGTERM);
        int status = 0;
        bool ended = false;
        // Checks every 10 ms: 500 / 10 gives at most 50 checks.
        for (int waited = 0; waited < StopGraceMilliseconds && !ended; waited += 10) {
            const pid_t got = ::waitpid(pid_, &status, WNOHANG);
            // An error other than EINTR, such as no child left to wait for, also ends the loop.
            ended = got == pid_ || (got < 0 && errno != EINTR);
            if (!ended) ::usleep(10 * 1000);
        }
        // A program that ignores SIGTERM does not hold the editor's exit up.
        ::kill(-pid_, SIGKILL);
        if (!ended) {
            // A blocking wait reaps the killed leader, retried while interrupted by a signal.
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (output_ >= 0) ::close(output_);
    // Reset, so a second stop, or the destructor after stop, does nothing.
    pid_ = -1;
    output_ = -1;
    answered_ = false;
}
