// Where the project's sources are, for tests that read checked-in files
// (goldens, assets). Found from the test program's own place in the build
// folder, so no build folder's absolute path is compiled into the tests and
// a clone in another folder reuses the compiler cache.
#pragma once

namespace vanto::test {

// The source folder, as an absolute path without a trailing separator.
const char* source_dir();

}  // namespace vanto::test
