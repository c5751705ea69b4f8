#pragma once
// Child processes started from an argument list, never through a shell: the
// program is looked up on PATH, standard input is empty, and both output
// pipes are read to their end before the child is awaited.
#include <string>
#include <vector>

namespace vanto::platform {

struct ChildOutput {
    std::string out;    // standard output, as the child wrote it
    std::string err;    // standard error
    int exit_code = 0;  // the exit status, or 128 + the signal that ended it
};

enum class ChildFailure {
    not_started,  // no such program, not executable, or no pipes or process to be had
    read_failed,  // a pipe broke while it was read (the child is still awaited)
    wait_failed,  // the child's end could not be awaited
};

struct ChildResult {
    ChildOutput output;
    bool ok = false;
    ChildFailure failure = ChildFailure::not_started;
};

// Runs argv[0] with the arguments argv[1..] and waits for it. Blocks: call it
// from a worker thread. An empty argv does not start anything.
ChildResult run_child_process(const std::vector<std::string>& argv);

}  // namespace vanto::platform
