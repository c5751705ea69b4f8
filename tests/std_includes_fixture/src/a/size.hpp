#pragma once
#include <cstring>

// std::size_t has several homes, <cstring> among them; std::uint32_t has one.
inline std::size_t length(const char* s) { return std::strlen(s); }

inline std::uint32_t zero() { return 0; }
