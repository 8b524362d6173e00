#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: names it and aborts, so that libFuzzer keeps the input as
// a finding and a corpus replay fails.
[[noreturn]] inline void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: promise broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                \
    ((condition) ? static_cast<void>(0) : fuzzCheckFailed(#condition, __FILE__, __LINE__))
