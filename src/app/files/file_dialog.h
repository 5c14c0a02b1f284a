#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "app/files/file_prompt.h"

// The desktop's own file dialog, where one is installed: zenity or kdialog, run as a program of its
// own beside the editor (never through a shell: its arguments are an argv vector, file names among
// them as plain data), its answer read from its standard output while the editor goes on drawing its
// frames and watching for end signals.

enum class DialogKind { Prompt, Zenity, Kdialog };

struct DialogTool {
    DialogKind kind = DialogKind::Prompt;
    std::string program;  // the dialog program's path; empty for the editor's own prompt
};

// Which way the editor asks for file names. BRINDLEWICK_FILE_DIALOG (setting) may say "prompt" for the
// editor's own prompt, or "zenity" or "kdialog" for that program; unset, empty or "auto", the first of
// them found on PATH, kdialog first on a KDE desktop (XDG_CURRENT_DESKTOP), else the prompt. A program
// asked for by name but not found on PATH gives the prompt too.
DialogTool chooseDialogTool(const char* setting, const char* path, const char* desktop);

// The arguments, program first, that ask the question with the tool: the current file's path for
// Open and SaveAs (the dialog starts there), the file to be replaced for Replace. Empty for the prompt.
std::vector<std::string> dialogArguments(const DialogTool& tool, FileQuestion question, const std::string& file);

// A dialog program running beside the editor, in a process group of its own with whatever it starts
// (a wrapper script's children, a toolkit's helpers), so that ending it ends them all. Its standard
// input is /dev/null, its error stream is dropped (toolkits chatter there), and it gets the default
// handling of the end signals the editor holds back.
class DialogProcess {
public:
    DialogProcess() = default;
    DialogProcess(const DialogProcess&) = delete;
    DialogProcess& operator=(const DialogProcess&) = delete;
    // The program moves with its record; the one moved from has none.
    DialogProcess(DialogProcess&& other) noexcept { *this = std::move(other); }
    DialogProcess& operator=(DialogProcess&& other) noexcept;
    ~DialogProcess() { stop(); }

    // Starts the program of arguments[0] with the arguments; false when it could not be started.
    bool start(const std::vector<std::string>& arguments);
    // Reads what the program wrote so far, without waiting; true once it has ended (then answered()
    // and answer() tell what it said).
    bool poll();
    bool running() const { return pid_ > 0; }
    // Ended with status 0: the user chose a file, or said yes.
    bool answered() const { return answered_; }
    // The first line of what it wrote, without a line end: the file chosen.
    std::string answer() const;
    // Ends the program and its group, if it still runs: asked with SIGTERM, then, when it has not ended
    // within StopGraceMilliseconds, made to with SIGKILL. Returns within a second or so, whatever the
    // program does.
    void stop();

    static constexpr int StopGraceMilliseconds = 500;

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string written_;
    bool answered_ = false;
};
