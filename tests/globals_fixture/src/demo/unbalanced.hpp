#pragma once
// A body left open: the reader cannot say what scope the rest of the file is in,
// so it says so instead of guessing.
namespace demo {

inline int half(int v) {
    return v / 2;

}  // namespace demo
