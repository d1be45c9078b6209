/*
 * Checks how the sound dialog handles music during a show. It covers what happens when a track
 * reports its end, which entry a show start opens, and how pause and resume around a modal window
 * treat the index and auto-advance. Short generated waves play through the player, and each test
 * waits for the end-of-play notification. The form answers that notification by moving
 * MusicTrackIndex and opening the next entry. Files deleted after listing stand for entries that
 * vanish mid-show, and the form must skip them without a message.
 */
#include <QCoreApplication>
#include <QTest>

#include "sound/sound_fixture.h"

namespace lumivane::sound {
namespace {

using platform::TMPModes;

class ShowMusicTest : public SoundFixture {
 protected:
  // Plays entry `index` as the show would and lets it end (or stops it
  // short); the window's advance answers the notification.
  void PlayEntryToItsEnd(int index, bool stopShort = false) {
    form.MediaPlayer1->SetFileName(form.Track(index));
    ASSERT_TRUE(form.MediaPlayer1->Open());
    form.MediaPlayer1->SetNotify(true);
    ASSERT_TRUE(form.MediaPlayer1->Play());
    if (stopShort) {
      QTest::qWait(50);
      form.MediaPlayer1->Stop();
    }
    ASSERT_TRUE(WaitForNotify());
  }
};

TEST_F(ShowMusicTest, EndOfTrackAdvance) {
  struct Case {
    const char* name;
    int tracks;
    std::vector<int> missing;  // entries whose file is gone by the time they come
    int playing;               // entry that plays; its index is MusicTrackIndex unless `index` says
    int index;
    bool autoAdvance;
    bool stopShort;
    int indexAfter;
    int fileAfter;  // entry open afterwards
    TMPModes modeAfter;
  };
  // The advance goes from index to index + 1 and wraps to 0 after the last entry, skipping missing
  // files. With two entries and the second gone, it comes back to the first and plays it. A lone
  // entry is reopened but left stopped. Stopping early, or turning auto-advance off, leaves the
  // index and the file as they were.
  const Case cases[] = {
      {"next of three", 3, {}, 0, 0, true, false, 1, 1, TMPModes::mpPlaying},
      {"last wraps to the first", 3, {}, 2, 2, true, false, 0, 0, TMPModes::mpPlaying},
      {"no track chosen yet", 3, {}, 0, -1, true, false, 0, 0, TMPModes::mpPlaying},
      {"single entry reopens, stopped", 1, {}, 0, 0, true, false, 0, 0, TMPModes::mpStopped},
      {"advance blocked", 3, {}, 0, 0, false, false, 0, 0, TMPModes::mpStopped},
      {"stopped short of the end", 3, {}, 0, 0, true, true, 0, 0, TMPModes::mpStopped},
      {"missing entry is skipped", 3, {1}, 0, 0, true, false, 2, 2, TMPModes::mpPlaying},
      {"one lap at most", 2, {1}, 0, 0, true, false, 0, 0, TMPModes::mpPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (form.TrackCount() > 0) form.ListView1->removeRow(0);
    QStringList files;
    for (int i = 0; i < c.tracks; ++i) files << Wav(QStringLiteral("t%1.wav").arg(i), 120);
    form.AppendTracks(files);
    for (int i : c.missing) QFile::remove(files[i]);
    // The index is set separately from the entry that plays. The -1 row thus shows that the
    // advance counts from MusicTrackIndex, not from the file that ended.
    state.MusicTrackIndex = c.index;
    state.MusicAutoAdvance = c.autoAdvance;
    PlayEntryToItsEnd(c.playing, c.stopShort);
    EXPECT_EQ(state.MusicTrackIndex, c.indexAfter);
    EXPECT_EQ(form.MediaPlayer1->FileName(), files[c.fileAfter]);
    EXPECT_NE(form.MediaPlayer1->DeviceID(), 0);
    EXPECT_EQ(form.MediaPlayer1->Mode(), c.modeAfter);
    EXPECT_TRUE(messages.isEmpty());
    form.MediaPlayer1->Close();
    QCoreApplication::processEvents();  // the closed play's report goes before the next case
  }
}

// files[0] is removed after it is opened, so it still plays to its end. Then, with no entry left,
// the player is closed and no message appears.
TEST_F(ShowMusicTest, AllEntriesGoneStopsTheMusicQuietly) {
  const QStringList files = {Wav("a.wav", 120), Wav("b.wav", 120)};
  form.AppendTracks(files);
  state.MusicTrackIndex = 0;
  form.MediaPlayer1->SetFileName(files[0]);
  ASSERT_TRUE(form.MediaPlayer1->Open());
  QFile::remove(files[0]);
  QFile::remove(files[1]);
  form.MediaPlayer1->SetNotify(true);
  form.MediaPlayer1->Play();
  ASSERT_TRUE(WaitForNotify());
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShowMusicTest, ShowStartOpensTheFirstEntry) {
  struct Case {
    const char* name;
    int tracks;
    bool firstMissing;
    int index;
    bool soundEnable;
    bool endedBefore;  // the single entry has already played to its end
    int indexAfter;
    int fileAfter;  // -1: nothing open
    TMPModes modeAfter;
  };
  // A show start with no index opens the first existing entry with notification on, and plays it
  // only when sound is on. With an index already set, it plays again only for a single entry that
  // has ended. A longer list is left as found.
  const Case cases[] = {
      {"starts the list", 2, false, -1, true, false, 0, 0, TMPModes::mpPlaying},
      {"sound off: opened, silent", 2, false, -1, false, false, 0, 0, TMPModes::mpStopped},
      {"empty list", 0, false, -1, true, false, -1, -1, TMPModes::mpNotReady},
      {"missing first entry is skipped", 2, true, -1, true, false, 1, 1, TMPModes::mpPlaying},
      {"single ended entry plays again", 1, false, 0, true, true, 0, 0, TMPModes::mpPlaying},
      {"single ended entry, sound off", 1, false, 0, false, true, 0, 0, TMPModes::mpStopped},
      {"longer list is started only once", 2, false, 0, true, true, 0, 0, TMPModes::mpStopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (form.TrackCount() > 0) form.ListView1->removeRow(0);
    // Closes what the previous case left open, so each case starts with nothing playing.
    form.MediaPlayer1->Close();
    QCoreApplication::processEvents();  // the closed play's report goes before the next case
    QStringList files;
    for (int i = 0; i < c.tracks; ++i) files << Wav(QStringLiteral("s%1.wav").arg(i), 120);
    form.AppendTracks(files);
    if (c.firstMissing) QFile::remove(files[0]);
    state.MusicTrackIndex = c.index;
    state.MusicAutoAdvance = false;  // keep the advance out of it
    settings.SoundEnable = c.soundEnable;
    if (c.endedBefore) {
      form.MediaPlayer1->SetFileName(files[0]);
      ASSERT_TRUE(form.MediaPlayer1->Open());
      form.MediaPlayer1->SetNotify(true);
      form.MediaPlayer1->Play();
      ASSERT_TRUE(WaitForNotify());
    }
    form.StartShowMusic();
    EXPECT_EQ(state.MusicTrackIndex, c.indexAfter);
    EXPECT_EQ(form.MediaPlayer1->Mode(), c.modeAfter);
    if (c.fileAfter >= 0) {
      EXPECT_EQ(form.MediaPlayer1->FileName(), files[c.fileAfter]);
      EXPECT_TRUE(form.MediaPlayer1->Notify());
    }
  }
}

// played collects the first file and then each file that is playing when a notification arrives.
// Up to three waits give four entries, which shows the two-track list wrapping: one, two, one,
// two, ending at index 1.
TEST_F(ShowMusicTest, TwoTrackListPlaysTrackOneThenTrackTwo) {
  const QStringList files = {Wav("one.wav", 150), Wav("two.wav", 150)};
  form.AppendTracks(files);
  settings.SoundEnable = true;
  QStringList played;
  QObject::connect(form.MediaPlayer1, &platform::TMediaPlayer::OnNotify, [&] {
    if (form.MediaPlayer1->Mode() == TMPModes::mpPlaying) played << form.MediaPlayer1->FileName();
  });
  form.StartShowMusic();
  played << form.MediaPlayer1->FileName();
  for (int i = 0; i < 3 && played.size() < 4; ++i) ASSERT_TRUE(WaitForNotify());
  EXPECT_EQ(played, QStringList({files[0], files[1], files[0], files[1]}));
  EXPECT_EQ(state.MusicTrackIndex, 1);
}

// PauseMusic turns off auto-advance and notification and stops the track, so its stop report moves
// nothing. ResumeMusic turns both back on and sets the index to -1, overwriting the 1 stored just
// before, so the next show start begins at entry 0.
TEST_F(ShowMusicTest, PauseAroundAModalWindowAndResume) {
  const QStringList files = {Wav("a.wav", 2000), Wav("b.wav", 2000)};
  form.AppendTracks(files);
  settings.SoundEnable = true;
  form.StartShowMusic();
  ASSERT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpPlaying);
  form.PauseMusic();
  EXPECT_FALSE(state.MusicAutoAdvance);
  EXPECT_FALSE(form.MediaPlayer1->Notify());
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpStopped);
  ASSERT_TRUE(WaitForNotify());  // the stopped track reports, and nothing moves on
  EXPECT_EQ(state.MusicTrackIndex, 0);
  EXPECT_EQ(form.MediaPlayer1->FileName(), files[0]);

  state.MusicTrackIndex = 1;
  form.ResumeMusic();
  EXPECT_TRUE(state.MusicAutoAdvance);
  EXPECT_TRUE(form.MediaPlayer1->Notify());
  EXPECT_EQ(state.MusicTrackIndex, -1);
  form.StartShowMusic();  // the next show start begins at the top again
  EXPECT_EQ(form.MediaPlayer1->FileName(), files[0]);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpPlaying);
}

// Unlike the Add button, AppendTracks lists every path, duplicates and missing files alike. It
// adds each readable length to the total (50 + 200 + 200 + 1000), returns one error line per file
// it could not open, and leaves no file open.
TEST_F(ShowMusicTest, AppendTracksKeepsDuplicatesAndListsFailures) {
  const QString a = Wav("a.wav", 200);
  const QString mid = test::WriteFile(Path("m.mid"), test::SimpleMidi(1000));
  state.TotalMusicLength = 50;
  const QStringList errors = form.AppendTracks({a, Path("gone.mp3"), a, mid});
  EXPECT_EQ(form.Tracks(), QStringList({a, Path("gone.mp3"), a, mid}));
  EXPECT_EQ(state.TotalMusicLength, 50 + 200 + 200 + 1000);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("Error 2: "));
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
}

}  // namespace
}  // namespace lumivane::sound
