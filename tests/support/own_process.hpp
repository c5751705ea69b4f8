#pragma once
// Running part of a test in a fresh process of the test executable: for a
// test that must open a GL context of its own (a window's, or a program road
// that opens its device), so the test process keeps to its one shared context.
#include <functional>

namespace vanto::test {

// Runs `body` in a new process of this executable (GoogleTest re-runs the
// current test alone up to this call) and fails the current test when a check
// in `body` failed, showing those failures. `body` runs the usual assertions;
// a skip there passes. Put the whole test inside `body`: the new process runs
// the test from its start, ends inside `body`, and runs no destructor of what
// was made before the call. Only the temporary folders it holds (TempDirs,
// shared sample client folders) go with it. A program `body` starts must end
// within it: one left running holds the pipe the result comes through.
void in_own_process(const std::function<void()>& body);

}  // namespace vanto::test
