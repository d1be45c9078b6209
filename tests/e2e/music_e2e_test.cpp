// The music window in the real program: built at start-up, shown by the
// Music command with its length caption, closed by its default button.
#include <gtest/gtest.h>

#include <QThread>

#include "e2e/x_session.h"

namespace lumivane::e2e {
namespace {

TEST(MusicE2E, MusicCommandShowsThePlayListWindow) {
  XSession x;
  if (!x.ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  test::TempEnv env;
  Lumivane app(x, env);
  app.start({});
  const auto main = x.waitForWindow("^Lumivane ");
  ASSERT_TRUE(main) << app.output().toStdString();
  QThread::msleep(500);

  x.run("xdotool", {"windowactivate", "--sync", QString::number(*main)});
  x.run("xdotool", {"mousemove", "--window", QString::number(*main), "205", "30", "click", "1"});  // Music
  const auto sound = x.waitForWindow("^Sound Playback :: 0 sec$", 10000);
  ASSERT_TRUE(sound) << app.output().toStdString();
  QThread::msleep(400);
  EXPECT_GT(DistinctColors(x.screenshot(*sound, "music-window")), 20);
  x.key(*sound, "Return");  // OK
  QThread::msleep(500);
  EXPECT_FALSE(x.waitForWindow("^Sound Playback", 500));

  x.key(*main, "alt+F4");
  EXPECT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
}

}  // namespace
}  // namespace lumivane::e2e
