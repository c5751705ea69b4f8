#pragma once
// std::optional in a comment, /* std::map in a block */ and in a string are no use.
inline const char* text() { return "std::deque and \"std::set\""; }
inline char quote() { return '"'; }  // a quote character does not open a string
