#pragma once
// Early-return helpers for the nested-record readers: each read either gives its
// value or ends the reader with the read's own error.
#include <utility>

#include "platform/error.hpp"

// Declares `name` holding the value of `expr`, or returns the error of `expr`.
#define VANTO_SUBREC_TRY(name, expr)                                             \
    auto name##_result = (expr);                                                 \
    if (!name##_result) return ::vanto::fail(std::move(name##_result.error())); \
    auto name = std::move(*name##_result)

// Returns the error of `expr` when it has one; the value, if any, is dropped.
#define VANTO_SUBREC_CHECK(expr)                                                   \
    do {                                                                           \
        if (auto subrec_check_result_ = (expr); !subrec_check_result_)             \
            return ::vanto::fail(std::move(subrec_check_result_.error()));         \
    } while (false)
