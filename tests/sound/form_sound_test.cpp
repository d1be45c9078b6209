/*
 * Drives the sound playback dialog through its own click handlers and list view. The fixture
 * supplies the form, the shared state, the settings and the captured messages. Each test checks
 * the title, the track list, TotalMusicLength and the media player afterwards. SelectRows and
 * SelectedRows wrap the view's selection model, so a case can set up a selection, fire a button
 * handler and read back which rows remain selected. The title shows the total in whole seconds, so
 * many cases check the title and the total together.
 */
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/core/vcl_timer.h"
#include "sound/sound_fixture.h"

namespace lumivane::sound {
namespace {

using platform::TMPBtnType;
using platform::TMPModes;

class FormSoundTest : public SoundFixture {
 protected:
  // Clears the selection first, so exactly the listed rows end up selected.
  void SelectRows(std::initializer_list<int> rows) {
    form.ListView1->clearSelection();
    for (int row : rows)
      form.ListView1->selectionModel()->select(form.ListView1->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Walks every row in order, so the result is ascending, matching the tables' expected lists.
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < form.TrackCount(); ++i)
      if (form.ListView1->selectionModel()->isRowSelected(i, QModelIndex())) rows.push_back(i);
    return rows;
  }
};

TEST_F(FormSoundTest, LengthCaptionInWholeSeconds) {
  struct Case {
    int64_t total;
    bool listEmpty;
    bool reset;
    const char* caption;
    int64_t totalAfter;
  };
  // The title's seconds are the total divided by 1000, cut toward zero: 59999 gives 59 and -1500
  // gives -1. With reset on and the list empty, the total becomes 0 first. With rows present, or
  // with reset off, the total is kept.
  const Case cases[] = {
      {59999, false, true, "Sound Playback :: 59 sec", 59999},
      {60000, false, true, "Sound Playback :: 60 sec", 60000},
      {999, false, false, "Sound Playback :: 0 sec", 999},
      {-1500, false, true, "Sound Playback :: -1 sec", -1500},
      {5000000000000, false, true, "Sound Playback :: 5000000000 sec", 5000000000000},
      {59999, true, true, "Sound Playback :: 0 sec", 0},
      {59999, true, false, "Sound Playback :: 59 sec", 59999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    while (form.TrackCount() > 0) form.ListView1->removeRow(0);
    if (!c.listEmpty) form.AppendTracks({Path("x.wav")});
    state.TotalMusicLength = c.total;
    form.SetLengthCaption(c.reset);
    EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(state.TotalMusicLength, c.totalAfter);
  }
}

// Showing the window refreshes the title from the stored total, so 7300 gives 7 sec. It does not
// clear the total even though the list is empty, and it re-enables OK.
TEST_F(FormSoundTest, ShowingSetsTheCaptionWithoutResetAndEnablesOk) {
  EXPECT_EQ(form.windowTitle(), "Sound Playback");
  state.TotalMusicLength = 7300;
  form.OkBtn->setEnabled(false);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Sound Playback :: 7 sec");
  EXPECT_TRUE(form.OkBtn->isEnabled());
  form.hide();
}

// Every control, and the window itself, must be reachable by its object name.
TEST_F(FormSoundTest, EveryControlCarriesItsComponentName) {
  for (const char* name : {"ListView1", "MediaPlayer1", "ButtonAdd", "ButtonDelete", "BtnUp", "BtnDown",
                           "ButtonRec", "OkBtn", "LabelWait", "Timer1", "OpenDialog1", "SaveDialog1"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(form.findChild<QObject*>(QString::fromLatin1(name)), nullptr);
  }
  EXPECT_EQ(form.objectName(), "FormSound");
}

// b is already listed, so choosing it again adds nothing. The variants with a trailing line break
// or a leading blank add no row, no length and no message. The new rows follow in name order, and
// the total is 1600 ms, shown as 1 sec. Device 0 afterwards means no file is left open.
TEST_F(FormSoundTest, AddListsInNameOrderSkipsExactDuplicatesAndCounts) {
  const QString b = Wav("b.wav", 200), a = Wav("A.wav", 100), bUpper = Wav("B.wav", 300);
  const QString mid = test::WriteFile(Path("c.mid"), test::SimpleMidi(1000));
  form.AppendTracks({b});
  ChooseFiles({mid, b, a, bUpper, b + "\r\n", " " + a});
  form.ButtonAddClick();
  EXPECT_EQ(form.Tracks(), QStringList({b, a, bUpper, mid}));
  EXPECT_EQ(state.TotalMusicLength, 200 + 100 + 300 + 1000);
  EXPECT_EQ(form.windowTitle(), "Sound Playback :: 1 sec");
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
  EXPECT_TRUE(messages.isEmpty());
}

// Only the readable wave is listed and counted. The missing file and the text file each produce
// their own error text, and both arrive in a single message that names the missing file.
TEST_F(FormSoundTest, AddLeavesOutFilesThatCannotBeOpenedAndSaysSoOnce) {
  const QString good = Wav("good.wav", 200);
  const QString text = test::WriteFile(Path("text.wav"), "not a wave");
  ChooseFiles({Path("missing.wav"), good, text});
  form.ButtonAddClick();
  EXPECT_EQ(form.Tracks(), QStringList({good}));
  EXPECT_EQ(state.TotalMusicLength, 200);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Error 2: ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Error 3: ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("missing.wav"));
}

// Cancelling the file dialog adds no rows. The list is empty, so the total is still reset to 0 and
// the title refreshed.
TEST_F(FormSoundTest, AddCancelledStillRefreshesTheCaption) {
  state.TotalMusicLength = 5000;
  ChooseFiles({Wav("a.wav", 100)}, false);
  form.ButtonAddClick();
  EXPECT_EQ(form.TrackCount(), 0);
  EXPECT_EQ(state.TotalMusicLength, 0);
  EXPECT_EQ(form.windowTitle(), "Sound Playback :: 0 sec");
}

// The total starts at 600 = 200 + 100 + 300, because gone.wav added nothing when it was appended.
// Deleting rows 0, 2 and 3 keeps b and subtracts only the lengths of a and c, without any message.
TEST_F(FormSoundTest, DeleteRemovesSelectedRowsAndTheirLengths) {
  const QString a = Wav("a.wav", 200), b = Wav("b.wav", 100), c = Wav("c.wav", 300);
  const QString gone = Path("gone.wav");
  form.AppendTracks({a, b, gone, c});
  ASSERT_EQ(state.TotalMusicLength, 600);
  SelectRows({0, 2, 3});
  messages.clear();
  form.ButtonDeleteClick();
  EXPECT_EQ(form.Tracks(), QStringList({b}));
  EXPECT_EQ(state.TotalMusicLength, 100);
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
  EXPECT_TRUE(messages.isEmpty());

  state.TotalMusicLength = 12345;  // whatever it held
  SelectRows({0});
  // Removing the last row empties the list, so the title reads 0 sec whatever total was stored.
  form.ButtonDeleteClick();
  EXPECT_EQ(form.TrackCount(), 0);
  EXPECT_EQ(form.windowTitle(), "Sound Playback :: 0 sec");
}

TEST_F(FormSoundTest, UpAndDownMoveTheSelectedBlockByOne) {
  struct Case {
    const char* name;
    bool up;
    std::initializer_list<int> selected;
    QStringList order;
    std::vector<int> selectedAfter;
  };
  // A selected block moves one place, and the row it passes goes to the block's other side. When
  // the block already touches the edge, only its inner row swaps with the edge row, and that row
  // alone stays selected, as with rows 0 and 1 going up. A single row at the edge stays where it
  // is.
  const Case cases[] = {
      {"up one", true, {1}, {"1", "0", "2", "3"}, {0}},
      {"up first", true, {0}, {"0", "1", "2", "3"}, {0}},
      {"up first two", true, {0, 1}, {"1", "0", "2", "3"}, {0}},
      {"up last two", true, {2, 3}, {"0", "2", "3", "1"}, {1, 2}},
      {"down last", false, {3}, {"0", "1", "2", "3"}, {3}},
      {"down one", false, {1}, {"0", "2", "1", "3"}, {2}},
      {"down last two", false, {2, 3}, {"0", "1", "3", "2"}, {3}},
      {"down first two", false, {0, 1}, {"2", "0", "1", "3"}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (form.TrackCount() > 0) form.ListView1->removeRow(0);
    form.AppendTracks({"0", "1", "2", "3"});
    SelectRows(c.selected);
    // Marked values let the case show that moving rows leaves both the total and the track index
    // untouched.
    state.TotalMusicLength = 77;
    state.MusicTrackIndex = 2;
    messages.clear();
    c.up ? form.BtnUpClick() : form.BtnDownClick();
    EXPECT_EQ(form.Tracks(), c.order);
    EXPECT_EQ(SelectedRows(), c.selectedAfter);
    EXPECT_EQ(state.TotalMusicLength, 77);
    EXPECT_EQ(state.MusicTrackIndex, 2);
    EXPECT_TRUE(messages.isEmpty());  // moving rows opens no file
  }
}

// Selecting a row opens its file, stopped and with notification off. Moving the selection to a
// missing file closes the player and shows the not-found message once.
TEST_F(FormSoundTest, SelectingARowOpensItsFileOrSaysWhyNot) {
  const QString good = Wav("good.wav", 200);
  const QString missing = Path("missing.wav");
  form.AppendTracks({good, missing});
  form.MediaPlayer1->SetNotify(true);
  form.ListView1->selectRow(0);
  EXPECT_NE(form.MediaPlayer1->DeviceID(), 0);
  EXPECT_EQ(form.MediaPlayer1->FileName(), good);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpStopped);
  EXPECT_FALSE(form.MediaPlayer1->Notify());
  EXPECT_TRUE(messages.isEmpty());

  form.ListView1->selectRow(1);  // row 0 loses the selection, row 1 gains it
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("Error 2: The file \"%1\" was not found.").arg(missing));
  EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
}

// Play after pause restarts the track instead of resuming it. After 400 ms the paused position is
// above 250, and once play is pressed again it is below 200.
TEST_F(FormSoundTest, PlayAfterPauseStartsTheFileAgain) {
  form.AppendTracks({Wav("long.wav", 3000)});
  form.ListView1->selectRow(0);
  form.MediaPlayer1->Click(TMPBtnType::btPlay);
  ASSERT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpPlaying);
  QTest::qWait(400);
  form.MediaPlayer1->Click(TMPBtnType::btPause);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpPaused);
  EXPECT_GT(form.MediaPlayer1->Position(), 250);
  form.MediaPlayer1->Click(TMPBtnType::btPlay);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpPlaying);
  EXPECT_LT(form.MediaPlayer1->Position(), 200);
  EXPECT_EQ(form.windowTitle(), "Sound Playback :: 3 sec");
}

// With no row selected nothing is open, so play leaves the player not ready and shows no message.
TEST_F(FormSoundTest, PlayWithNothingChosenDoesNothing) {
  form.MediaPlayer1->Click(TMPBtnType::btPlay);
  EXPECT_EQ(form.MediaPlayer1->Mode(), TMPModes::mpNotReady);
  EXPECT_TRUE(messages.isEmpty());
}

// OK sets SoundEnable to whether the list has rows, sets the track index to -1, closes the player
// and accepts the dialog.
TEST_F(FormSoundTest, OkSwitchesSoundOnOnlyForAList) {
  for (const bool withList : {false, true}) {
    SCOPED_TRACE(withList);
    while (form.TrackCount() > 0) form.ListView1->removeRow(0);
    if (withList) form.AppendTracks({Wav("a.wav", 2000)});
    settings.SoundEnable = false;
    state.MusicTrackIndex = 3;
    if (withList) {
      form.ListView1->selectRow(0);
      form.MediaPlayer1->Play();
    }
    form.OkBtnClick();
    EXPECT_EQ(settings.SoundEnable, withList);
    EXPECT_EQ(state.MusicTrackIndex, -1);
    EXPECT_EQ(form.MediaPlayer1->DeviceID(), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace lumivane::sound
