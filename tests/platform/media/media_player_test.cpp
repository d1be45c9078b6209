/*
 * Drives TMediaPlayer through its buttons and checks three behaviours. OnClick fires with the mode
 * from before the button acts. Button enablement tracks the mode. The device's completion
 * notification is passed on through OnNotify. Each test writes a generated tone into a temporary
 * folder that is removed when the test ends.
 */
#include "platform/media/media_player.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/media/media_fixtures.h"

namespace lumivane::platform {
namespace {

TEST(MediaPlayerTest, ClickHandlerRunsBeforeTheButtonsAction) {
  QTemporaryDir dir;
  const QString wav = test::WriteFile(dir.filePath("a.wav"), test::ToneWav(1000));
  TMediaPlayer player;
  std::vector<std::pair<TMPBtnType, TMPModes>> seen;
  QObject::connect(&player, &TMediaPlayer::OnClick, [&](TMPBtnType button) {
    // Reading the mode inside the handler captures it before the button's action runs, which is
    // what the expected list checks.
    seen.emplace_back(button, player.Mode());
    // The handler may open the file the Play button then plays.
    if (button == TMPBtnType::btPlay) {
      // Play is clicked with no file open, so opening here is what lets Play's action start
      // playback; the first recorded mode is therefore mpNotReady.
      player.SetFileName(wav);
      player.Open();
    }
  });
  player.Button(TMPBtnType::btPlay)->click();
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  player.Button(TMPBtnType::btPause)->click();
  EXPECT_EQ(player.Mode(), TMPModes::mpPaused);
  player.Button(TMPBtnType::btPause)->click();  // pressed again: goes on
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  player.Button(TMPBtnType::btStop)->click();
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  // Stop records mpPlaying because the second Pause click had resumed playback.
  const std::vector<std::pair<TMPBtnType, TMPModes>> expected = {
      {TMPBtnType::btPlay, TMPModes::mpNotReady},
      {TMPBtnType::btPause, TMPModes::mpPlaying},
      {TMPBtnType::btPause, TMPModes::mpPaused},
      {TMPBtnType::btStop, TMPModes::mpPlaying},
  };
  EXPECT_EQ(seen, expected);
}

TEST(MediaPlayerTest, ButtonsFollowTheMode) {
  QTemporaryDir dir;
  TMediaPlayer player;
  auto enabled = [&] {
    return std::tuple(player.Button(TMPBtnType::btPlay)->isEnabled(),
                      player.Button(TMPBtnType::btPause)->isEnabled(),
                      player.Button(TMPBtnType::btStop)->isEnabled());
  };
  EXPECT_EQ(enabled(), std::tuple(true, false, false));  // closed: Play may open a file
  player.SetFileName(test::WriteFile(dir.filePath("a.wav"), test::ToneWav(1000)));
  ASSERT_TRUE(player.Open());
  // Opening alone leaves the same buttons as when closed: only Play is enabled until playback
  // starts.
  EXPECT_EQ(enabled(), std::tuple(true, false, false));
  ASSERT_TRUE(player.Play());
  EXPECT_EQ(enabled(), std::tuple(false, true, true));
  ASSERT_TRUE(player.Pause());
  EXPECT_EQ(enabled(), std::tuple(true, true, true));
  player.Close();
  EXPECT_EQ(enabled(), std::tuple(true, false, false));
}

TEST(MediaPlayerTest, PassesTheDevicesNotificationOn) {
  QTemporaryDir dir;
  TMediaPlayer player;
  QSignalSpy spy(&player, &TMediaPlayer::OnNotify);
  player.SetFileName(test::WriteFile(dir.filePath("a.wav"), test::ToneWav(100)));
  ASSERT_TRUE(player.Open());
  // Notify is requested before Play so that the end of the 100 ms tone raises OnNotify; spy.wait
  // returns false if none arrives within 3000 ms.
  player.SetNotify(true);
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(spy.wait(3000));
  EXPECT_EQ(player.NotifyValue(), TMPNotifyValues::nvSuccessful);
}

}  // namespace
}  // namespace lumivane::platform
