/*
 * Records through the sound dialog with SDL's audio on its disk driver. Capture reads a prepared
 * raw file, and device output goes to another file. The tests check the dialog's idle and
 * recording looks, the list and the total before and after, the saved wave, and the messages on
 * failure. The environment members are built in the fixture's constructor, before any test body
 * runs. IdleLook and RecordingLook each bundle every control state that differs between the two
 * modes, so one call checks the whole window.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/core/vcl_timer.h"
#include "sound/sound_fixture.h"

namespace lumivane::sound {
namespace {

using platform::TMPModes;

class RecordingTest : public SoundFixture {
 protected:
  // Capture input for SDL's disk driver: 16-bit mono at 44100 Hz. SDL 2.26
  // reads SDL_DISKAUDIOFILEIN, later versions SDL_DISKAUDIOINFILE.
  RecordingTest()
      : input_(test::WriteFile(Path("in.raw"), QByteArray(44100 * 2, '\x10'))),
        driver_("SDL_AUDIODRIVER", "disk"),
        out_("SDL_DISKAUDIOFILE", QFile::encodeName(Path("out.raw"))),
        in_("SDL_DISKAUDIOFILEIN", QFile::encodeName(input_)),
        inNewName_("SDL_DISKAUDIOINFILE", QFile::encodeName(input_)) {}

  // Idle means the timer is off, the button reads Record, the player is shown, the wait label is
  // hidden and OK is enabled. RecordingLook expects the opposite of each, plus the wait label's
  // text.
  bool IdleLook() const {
    return !form.Timer1->Enabled() && form.ButtonRec->text() == "Record ..." &&
           !form.MediaPlayer1->isHidden() && form.LabelWait->isHidden() && form.OkBtn->isEnabled();
  }
  bool RecordingLook() const {
    return form.Timer1->Enabled() && form.ButtonRec->text() == "Stop Rec" && form.MediaPlayer1->isHidden() &&
           !form.LabelWait->isHidden() && form.LabelWait->text() == "Recording ..." &&
           !form.OkBtn->isEnabled();
  }

  // Holds one second of input: 44100 samples of 2 bytes, every byte 0x10. It is declared first
  // because members are built in declaration order, and in_ and inNewName_ read it.
  QString input_;
  test::ScopedEnv driver_, out_, in_, inNewName_;
};

// Starting to record removes every row with the save path, both 200 ms takes, and leaves other at
// 300. Stopping appends the take at the end and adds its measured length. After the 400 ms wait
// that length is above 200.
TEST_F(RecordingTest, RecordingReplacesRowsOfThatNameAndJoinsTheEnd) {
  const QString take = Wav("take.wav", 200);
  const QString other = Wav("other.wav", 300);
  form.AppendTracks({take, take, other});
  ASSERT_EQ(state.TotalMusicLength, 700);
  ChooseSavePath(take);

  form.ButtonRecClick();
  EXPECT_EQ(form.Tracks(), QStringList({other}));
  EXPECT_EQ(state.TotalMusicLength, 300);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpRecording);
  EXPECT_TRUE(RecordingLook());
  // Each tick flips the wait label's enabled state, so two ticks restore it.
  form.Timer1Timer();
  EXPECT_FALSE(form.LabelWait->isEnabled());  // blinks
  form.Timer1Timer();
  EXPECT_TRUE(form.LabelWait->isEnabled());
  QTest::qWait(400);

  form.ButtonRecClick();
  EXPECT_TRUE(IdleLook());
  EXPECT_EQ(form.Tracks(), QStringList({other, take}));
  EXPECT_GT(state.TotalMusicLength, 300 + 200);
  EXPECT_EQ(form.windowTitle(),
            QStringLiteral("Sound Playback :: %1 sec").arg(state.TotalMusicLength / 1000));
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
  EXPECT_TRUE(messages.isEmpty());
  QFile f(take);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray wav = f.readAll();
  EXPECT_EQ(wav.left(4), "RIFF");
  // A plain wave file has a 44-byte header, so bytes 44 to 47 are the first two 16-bit samples,
  // copied from the 0x10 input.
  EXPECT_EQ(wav.mid(44, 4), QByteArray(4, '\x10'));  // the input's first samples

  // The recorded file measures like any other.
  form.MediaPlayer1->SetFileName(take);
  // The take is opened only to read its length. The total after stopping must equal 300 plus what
  // the player measures.
  ASSERT_TRUE(form.MediaPlayer1->Open());
  EXPECT_EQ(state.TotalMusicLength, 300 + form.MediaPlayer1->Length());
}

TEST_F(RecordingTest, CancelledSaveDialogChangesNothing) {
  const QString take = Wav("take.wav", 200);
  form.AppendTracks({take});
  ChooseSavePath(take, false);
  form.ButtonRecClick();
  EXPECT_EQ(form.Tracks(), QStringList({take}));
  EXPECT_EQ(state.TotalMusicLength, 200);
  EXPECT_TRUE(IdleLook());
}

// Closing mid-recording stops and saves first, so the take ends up listed and on disk, and the
// window ends idle and hidden.
TEST_F(RecordingTest, ClosingTheWindowWhileRecordingSavesFirst) {
  const QString take = Path("closing.wav");
  ChooseSavePath(take);
  form.show();
  form.ButtonRecClick();
  ASSERT_TRUE(RecordingLook());
  QTest::qWait(200);
  form.reject();  // the title bar's close box
  EXPECT_TRUE(IdleLook());
  EXPECT_EQ(form.Tracks(), QStringList({take}));
  EXPECT_TRUE(QFile::exists(take));
  EXPECT_FALSE(form.isVisible());
}

// A path in a folder that does not exist still lets recording start, but stopping fails. The
// result is one message, no row, and a total still at 0.
TEST_F(RecordingTest, FailuresAreReportedAndAddNoRow) {
  const QString unwritable = Path("no/such/folder/take.wav");
  ChooseSavePath(unwritable);
  form.ButtonRecClick();
  ASSERT_TRUE(RecordingLook());
  QTest::qWait(100);
  form.ButtonRecClick();
  EXPECT_TRUE(IdleLook());
  EXPECT_EQ(form.TrackCount(), 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Error 7: ")) << messages[0].toStdString();
  EXPECT_EQ(state.TotalMusicLength, 0);
}

TEST_F(RecordingTest, NoRecordingDeviceLeavesTheWindowIdle) {
  // The audio system opens at the first use: with no usable driver it falls
  // back to silence and refuses to record.
  test::ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
  ChooseSavePath(Path("new.wav"));
  form.ButtonRecClick();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Error 5: ")) << messages[0].toStdString();
  EXPECT_NE(form.MediaPlayer1->Mode(), TMPModes::mpRecording);
  EXPECT_TRUE(IdleLook());
  EXPECT_EQ(form.TrackCount(), 0);
  EXPECT_FALSE(QFile::exists(Path("new.wav")));
}

}  // namespace
}  // namespace lumivane::sound
