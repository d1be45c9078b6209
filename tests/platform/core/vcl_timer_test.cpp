/*
 * Checks when VclTimer fires OnTimer: only while it is enabled and its interval is above zero.
 * Enabled and Interval report the values as set, while Active tells whether the timer will
 * actually fire.
 */
#include "platform/core/vcl_timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace lumivane::platform {
namespace {

TEST(VclTimer, EnabledAndIntervalRules) {
  VclTimer t(nullptr, 20, false);
  QSignalSpy spy(&t, &VclTimer::OnTimer);
  QTest::qWait(60);
  EXPECT_EQ(spy.count(), 0);  // off

  t.SetEnabled(true);
  EXPECT_TRUE(spy.wait(500));

  t.SetInterval(0);  // enabled, but an interval of 0 never fires
  EXPECT_TRUE(t.Enabled());
  EXPECT_FALSE(t.Active());
  spy.clear();
  QTest::qWait(60);
  EXPECT_EQ(spy.count(), 0);

  t.SetInterval(-5);
  EXPECT_FALSE(t.Active());
  t.SetInterval(10);
  EXPECT_TRUE(t.Active());
  t.SetEnabled(false);
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(t.Interval(), 10);
}

}  // namespace
}  // namespace lumivane::platform
