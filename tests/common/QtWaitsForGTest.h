#pragma once

// Included first in every test source. QtTest's waiting macros report a time-out to QtTest's own
// runner, which GoogleTest never hears of: a wait that timed out would end the test silently, as a
// success. Here they fail the GoogleTest test instead (and, like QtTest's, return from the
// function).

#include <QTest>

#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                              \
    do {                                                                                                     \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout)))                          \
            GTEST_FAIL() << "still false after " << (timeout) << " ms: " #expr;                              \
    } while (false)

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                   \
    do {                                                                                                     \
        if (!QTest::qWaitFor([&]() { return (expr) == (expected); }, (timeout))) {                           \
            ASSERT_EQ(expr, expected) << "after " << (timeout) << " ms";                                     \
        }                                                                                                    \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)
