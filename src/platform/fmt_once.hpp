#pragma once
// fmt's formatting engine (`detail::vformat_to<char>`, with every argument
// writer, integer and float formatter it reaches) is a template its header
// defines, so each translation unit that calls `fmt::format_to` instantiates
// and optimises the whole of it again: about 9 processor seconds a unity
// batch under the sanitizers at -O1. Declared here as instantiated elsewhere,
// it is compiled once, in platform (fmt_once.cpp), with the same flags and
// sanitizers as everything else; the shared libfmt's own copy cannot serve,
// as g++ and clang mangle its name differently. The precompiled headers
// include this, so every batch sees it; a unit without it makes its own
// copy, which the linker folds into the one.
#include <fmt/format.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000 && !defined(FMT_HEADER_ONLY)
#define VANTO_FMT_ONCE 1
extern template void fmt::detail::vformat_to<char>(fmt::detail::buffer<char>&, fmt::string_view,
                                                   fmt::basic_format_args<fmt::buffer_context<char>>,
                                                   fmt::detail::locale_ref);
#endif
