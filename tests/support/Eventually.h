#pragma once
// Waiting for a window to catch up, checked by GoogleTest. Qt's QTRY_ macros
// report to QTest's own harness, which a GoogleTest run never hears from: a
// comparison that times out there passes silently.

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace kelvor::testsupport {

// Processes events until `get()` equals `want` or `ms` milliseconds have
// passed, then expects it to.
template <class Get, class Want>
void ExpectEventually(Get get, const Want& want, int ms = 5000)
{
    const bool arrived = QTest::qWaitFor([&] { return get() == want; }, ms);
    EXPECT_EQ(get(), want) << (arrived ? "" : "after waiting " + std::to_string(ms) + " ms");
}

} // namespace kelvor::testsupport
