/*
 * Dialog that keeps the show's sound files in a one-column table and totals their lengths into
 * state_.TotalMusicLength, which the title shows in seconds. Adding and deleting rows opens each
 * file in MediaPlayer1 to add or subtract its length; moving up and down swaps row texts and
 * carries the selection along. A selection made by the user loads that row's file into the player,
 * while selectingByCode_ mutes this during the dialog's own selection changes. OK stops and closes
 * the player, switches sound on when rows exist and sets MusicTrackIndex to -1.
 */
#include "sound/form_sound.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/vcl_timer.h"
#include "platform/widgets/plain_text.h"

namespace lumivane::sound {

using platform::TMPBtnType;
using platform::TMPModes;

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Without auto-default a focused button does not take Enter, so Enter stays with OkBtn, the
  // default button.
  button->setAutoDefault(false);
  return button;
}

// Blanks and control characters go at both ends of a chosen path.
QString TrimControls(const QString& text) {
  // Example: " a.wav" followed by a line break gives "a.wav"; a text of blanks alone gives empty.
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].unicode() <= 0x20) ++from;
  while (to > from && text[to - 1].unicode() <= 0x20) --to;
  return text.mid(from, to - from);
}

}  // namespace

// The player's Length as summed into the total; SetLengthCaption divides the total by 1000 to show
// seconds.
int64_t CountedLength(const platform::TMediaPlayer& player) { return player.Length(); }

TFormSound::TFormSound(show::RunState& state, show::Settings& settings, QWidget* parent)
    : QDialog(parent), state_(state), settings_(settings) {
  setObjectName(QStringLiteral("FormSound"));
  setWindowTitle(QStringLiteral("Sound Playback"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Set before BuildLayout and the connections, so every handler can report through it.
  ShowMessage = [this](const QString& text) {
    platform::PlainMessageBox(this, QMessageBox::Information, QString(), text, QMessageBox::Ok);
  };
  BuildLayout();

  // The connections come after BuildLayout, which creates every widget they name.
  connect(ButtonAdd, &QPushButton::clicked, this, &TFormSound::ButtonAddClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormSound::ButtonDeleteClick);
  connect(BtnUp, &QPushButton::clicked, this, &TFormSound::BtnUpClick);
  connect(BtnDown, &QPushButton::clicked, this, &TFormSound::BtnDownClick);
  connect(OkBtn, &QPushButton::clicked, this, &TFormSound::OkBtnClick);
  connect(ButtonRec, &QPushButton::clicked, this, &TFormSound::ButtonRecClick);
  connect(Timer1, &platform::VclTimer::OnTimer, this, &TFormSound::Timer1Timer);
  connect(MediaPlayer1, &platform::TMediaPlayer::OnClick, this, &TFormSound::MediaPlayer1Click);
  connect(MediaPlayer1, &platform::TMediaPlayer::OnNotify, this, &TFormSound::MediaPlayer1Notify);
  connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Deselected rows are handled before selected ones, and only column 0 counts, so each
            // row gives one call; both kinds load the row's file, so moving from row 2 to row 5
            // opens 2, then 5, leaving 5 in the player.
            if (selectingByCode_) return;
            for (const QModelIndex& index : deselected.indexes())
              if (index.column() == 0) ListView1SelectItem(index.row(), false);
            for (const QModelIndex& index : selected.indexes())
              if (index.column() == 0) ListView1SelectItem(index.row(), true);
          });
}

void TFormSound::BuildLayout() {
  ListView1 = new QTableWidget(0, 1, this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setHorizontalHeaderLabels({QStringLiteral("File Name")});
  ListView1->setColumnWidth(0, 615);
  ListView1->horizontalHeader()->setStretchLastSection(true);
  ListView1->verticalHeader()->hide();
  ListView1->setShowGrid(true);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setToolTip(QStringLiteral("WAIT please on click"));
  ListView1->setMinimumSize(640, 260);

  ButtonAdd = MakeButton(this, "ButtonAdd", QStringLiteral("Add ..."));
  ButtonDelete = MakeButton(this, "ButtonDelete", QStringLiteral("Delete"));
  BtnUp = MakeButton(this, "BtnUp", QStringLiteral(" Up"));
  BtnDown = MakeButton(this, "BtnDown", QStringLiteral(" Down"));
  ButtonRec = MakeButton(this, "ButtonRec", QStringLiteral("Record ..."));
  OkBtn = MakeButton(this, "OkBtn", QStringLiteral("OK"));
  OkBtn->setDefault(true);

  MediaPlayer1 = new platform::TMediaPlayer(this);
  MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));

  LabelWait = new QLabel(QStringLiteral("WAIT please"), this);
  LabelWait->setTextFormat(Qt::PlainText);
  LabelWait->setObjectName(QStringLiteral("LabelWait"));
  LabelWait->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = LabelWait->font();
  bold.setBold(true);
  LabelWait->setFont(bold);
  // Red while enabled; a disabled label keeps the palette's grey, so
  // switching the enabled state makes the text blink.
  QPalette red = LabelWait->palette();
  red.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
  red.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
  LabelWait->setPalette(red);
  LabelWait->hide();

  Timer1 = new platform::VclTimer(this, 500, false);
  Timer1->setObjectName(QStringLiteral("Timer1"));

  OpenDialog1 = new platform::TFileDialog(platform::TFileDialog::Kind::Open, this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->MultiSelect = true;
  OpenDialog1->Filter = QStringLiteral(
      "Sound files (wav, mp3 , mid)|*.wav;*.WAV;*.MP3;*.mp3;*.mid;*.MID|WAV files|*.wav;*.WAV|"
      "MP3 files|*.MP3;*.mp3|MID files|*.mid;*.MID|All files|*.*");
  OpenDialog1->FilterIndex = 1;

  SaveDialog1 = new platform::TFileDialog(platform::TFileDialog::Kind::Save, this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  SaveDialog1->DefaultExt = QStringLiteral("wav");
  SaveDialog1->Filter = QStringLiteral("WAV files|*.wav");
  SaveDialog1->OverwritePrompt = true;

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ButtonAdd, ButtonDelete, BtnUp, BtnDown, ButtonRec}) buttons->addWidget(b);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(ListView1, 1);
  top->addLayout(buttons);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MediaPlayer1);
  bottom->addWidget(LabelWait, 1);
  bottom->addStretch();
  bottom->addWidget(OkBtn);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(bottom);
}

int TFormSound::TrackCount() const { return ListView1->rowCount(); }

QString TFormSound::Track(int index) const {
  // A row out of range has no item and gives an empty path.
  const QTableWidgetItem* item = ListView1->item(index, 0);
  return item ? item->text() : QString();
}

QStringList TFormSound::Tracks() const {
  QStringList out;
  for (int i = 0; i < TrackCount(); ++i) out << Track(i);
  return out;
}

void TFormSound::AddRow(const QString& path) {
  const int row = ListView1->rowCount();
  ListView1->insertRow(row);
  auto* item = new QTableWidgetItem(path);
  // Without ItemIsEditable a path cannot be edited in the table; it changes only through the
  // buttons.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  ListView1->setItem(row, 0, item);
}

bool TFormSound::IsRowSelected(int row) const {
  return ListView1->selectionModel()->isRowSelected(row, QModelIndex());
}

void TFormSound::SetRowSelected(int row, bool selected) {
  const QModelIndex index = ListView1->model()->index(row, 0);
  // Rows widens the change to the whole row; it emits selectionChanged, which loads a file unless
  // selectingByCode_ is set.
  ListView1->selectionModel()->select(
      index,
      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void TFormSound::SwapRows(int a, int b) {
  // Only the texts move; the selection stays at its row numbers, so the callers move it
  // themselves.
  const QString text = Track(a);
  ListView1->item(a, 0)->setText(Track(b));
  ListView1->item(b, 0)->setText(text);
}

int TFormSound::FirstSelectedRow() const {
  for (int i = 0; i < TrackCount(); ++i)
    if (IsRowSelected(i)) return i;
  return -1;
}

QString TFormSound::PlayerError() const {
  return QStringLiteral("Error ") + QString::number(MediaPlayer1->Error()) + QStringLiteral(": ") +
         MediaPlayer1->ErrorMessage();
}

void TFormSound::ReportPlayerError() { ShowMessage(PlayerError()); }

void TFormSound::SetLengthCaption(bool resetWhenEmpty) {
  // With no rows left the total becomes 0, whatever it held, before it is shown.
  if (resetWhenEmpty && TrackCount() == 0) state_.TotalMusicLength = 0;
  // Integer division truncates: a total of 61999 shows 61 sec.
  setWindowTitle(QStringLiteral("Sound Playback :: ") + QString::number(state_.TotalMusicLength / 1000) +
                 QStringLiteral(" sec"));
}

void TFormSound::ButtonAddClick() {
  // Closed first so the opens below start from a closed player.
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  if (OpenDialog1->Execute(this)) {
    QStringList chosen = OpenDialog1->Files;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Files are added in case-insensitive collator order; stable_sort keeps names that compare
    // equal in the order the dialog gave.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList errors;
    for (const QString& raw : chosen) {
      const QString path = TrimControls(raw);
      // Duplicates are matched exactly, case included, against the rows present, those added
      // earlier in this loop too.
      if (Tracks().contains(path, Qt::CaseSensitive)) continue;
      // A file the player cannot open is left out; the others still come.
      MediaPlayer1->SetFileName(path);
      if (!MediaPlayer1->Open()) {
        errors << PlayerError();
        continue;
      }
      AddRow(path);
      state_.TotalMusicLength += CountedLength(*MediaPlayer1);
      if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
    }
    // All failures come in one message, one line each, after the files that opened have been
    // added.
    if (!errors.isEmpty()) ShowMessage(errors.join(QLatin1Char('\n')));
  }
  // Runs when the file dialog is cancelled too, refreshing the title.
  SetLengthCaption(true);
}

void TFormSound::ButtonDeleteClick() {
  // Keeps deselecting and removing rows from loading their files through the selection handler.
  selectingByCode_ = true;
  // Rows are visited from the last, so a removal leaves the numbers of rows still to visit
  // unchanged.
  for (int row = TrackCount() - 1; row >= 0; --row) {
    if (!IsRowSelected(row)) continue;
    // A file that can no longer be opened counts nothing, but its row goes.
    MediaPlayer1->SetFileName(Track(row));
    if (MediaPlayer1->Open()) state_.TotalMusicLength -= CountedLength(*MediaPlayer1);
    if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
    SetRowSelected(row, false);
    ListView1->removeRow(row);
  }
  selectingByCode_ = false;
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  SetLengthCaption(true);
}

void TFormSound::BtnUpClick() {
  selectingByCode_ = true;
  // Going forward from row 1 moves a block as one: with rows 2 and 3 selected, 2 swaps with 1,
  // then 3 with 2, leaving rows 1 and 2 selected.
  for (int i = 1; i < TrackCount(); ++i) {
    if (!IsRowSelected(i)) continue;
    SwapRows(i, i - 1);
    SetRowSelected(i - 1, true);
    SetRowSelected(i, false);
  }
  selectingByCode_ = false;
  ListView1->setFocus();
}

void TFormSound::BtnDownClick() {
  selectingByCode_ = true;
  // The mirror of BtnUpClick, from the second-last row back: with rows 3 and 4 selected, rows 4
  // and 5 end selected.
  for (int i = TrackCount() - 2; i >= 0; --i) {
    if (!IsRowSelected(i)) continue;
    SwapRows(i, i + 1);
    SetRowSelected(i + 1, true);
    SetRowSelected(i, false);
  }
  selectingByCode_ = false;
  ListView1->setFocus();
}

void TFormSound::OkBtnClick() {
  if (MediaPlayer1->Mode() == TMPModes::mpPlaying) MediaPlayer1->Stop();
  // OK only switches sound on; an empty list leaves SoundEnable as it was.
  if (TrackCount() > 0) settings_.SoundEnable = true;
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  state_.MusicTrackIndex = -1;
  accept();
}

// The selection flag is unused: selecting and deselecting both load the row's file, and an open
// failure is reported at once.
void TFormSound::ListView1SelectItem(int row, bool) {
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  MediaPlayer1->SetFileName(Track(row));
  MediaPlayer1->SetWait(false);
  MediaPlayer1->SetNotify(false);
  if (!MediaPlayer1->Open()) ReportPlayerError();
}

void TFormSound::MediaPlayer1Click(TMPBtnType button) {
  // Only the play button is handled; every click still refreshes the title.
  if (button == TMPBtnType::btPlay) {
    if (MediaPlayer1->FileName().isEmpty()) {
      // With no file loaded the first selected row is used; with no selection nothing is opened.
      const int row = FirstSelectedRow();
      if (row >= 0) {
        MediaPlayer1->SetFileName(Track(row));
        if (!MediaPlayer1->Open()) ReportPlayerError();
      }
    } else if (!MediaPlayer1->Open()) {  // opened again: Play starts from the beginning
      ReportPlayerError();
    }
  }
  SetLengthCaption(true);
}

void TFormSound::FormShow() {
  // An empty list does not reset the total here; the title shows it as state_ holds it.
  SetLengthCaption(false);
  OkBtn->setEnabled(true);
}

void TFormSound::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored;
  // FormShow runs only when the program shows the dialog.
  if (!event->spontaneous()) FormShow();
}

}  // namespace lumivane::sound
