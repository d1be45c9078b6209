/*
 * Builds and runs the grid-size dialog. The constructor lays out the captions, two spins and
 * OK/Cancel in a fixed-size layout, then wires OK to BtnOkClick and Cancel to reject. Each show
 * reloads the spins from the shared settings record before the dialog centres itself, so values
 * left in the spins by a cancelled run never survive. OK first commits any text still being typed,
 * then copies both spins into ThumbWidth and ThumbHeight and accepts. FitTitle keeps the caption
 * label wide enough for the title and runs again on every title change.
 */
#include "dialogs/multiple_images.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

#include "dialogs/form_util.h"

namespace lumivane::dialogs {

TFormMultipleImages::TFormMultipleImages(QWidget* owner, show::Settings& settings)
    : QDialog(owner), settings_(settings) {
  setObjectName(QStringLiteral("FormMultipleImages"));
  setWindowTitle(QStringLiteral("Multiple images per Slide. "));

  NumberText = Named(new QLabel(QStringLiteral("Number of Images"), this), "NumberText");
  AcrossText = Named(new QLabel(QStringLiteral("Across the page: "), this), "AcrossText");
  AcrossText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  DownText = Named(new QLabel(QStringLiteral("Down the page: "), this), "DownText");
  for (QLabel* label : {NumberText, AcrossText, DownText}) label->setTextFormat(Qt::PlainText);
  DownText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The grid divides the slide by both values, so they never go below 1.
  auto spin = [this](const char* name, int value) {
    auto* s = Named(new QSpinBox(this), name);
    // The upper bound is the int maximum, so any count from kMinCells up is accepted; 5 and 3
    // below are only shown until FormShow loads the settings.
    s->setRange(kMinCells, std::numeric_limits<int>::max());
    s->setValue(value);
    return s;
  };
  EditThumbWidth = spin("EditThumbWidth", 5);
  EditThumbHeight = spin("EditThumbHeight", 3);
  BtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOk");
  BtnOk->setDefault(true);
  BtnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "BtnCancel");

  auto* grid = new QGridLayout;
  grid->addWidget(AcrossText, 0, 0);
  grid->addWidget(EditThumbWidth, 0, 1);
  grid->addWidget(DownText, 1, 0);
  grid->addWidget(EditThumbHeight, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NumberText);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({BtnOk, BtnCancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // setWindowTitle above ran while NumberText was still null, so FitTitle returned early then;
  // this call does the sizing now that the label exists.
  FitTitle();

  connect(BtnOk, &QPushButton::clicked, this, &TFormMultipleImages::BtnOkClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMultipleImages::changeEvent(QEvent* event) {
  // Any later title change widens the label again before the base class handles the event.
  if (event->type() == QEvent::WindowTitleChange) FitTitle();
  QDialog::changeEvent(event);
}

void TFormMultipleImages::FitTitle() {
  if (!NumberText) return;  // the title set before the controls
  // Title bars show their text in bold, beside the window's icon and buttons.
  QFont bold = font();
  bold.setBold(true);
  // Example: a title 300 pixels wide in bold, with a 16-pixel line height, gives a minimum of 300
  // + 96 = 396; because the layout's size is fixed, the dialog widens to match.
  NumberText->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) +
                              6 * fontMetrics().height());
}

void TFormMultipleImages::showEvent(QShowEvent* event) {
  // Loading before the base show keeps the spins current every time the dialog reappears; centring
  // follows once the base class has handled the show.
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

void TFormMultipleImages::FormShow() {
  EditThumbWidth->setValue(settings_.ThumbWidth);
  EditThumbHeight->setValue(settings_.ThumbHeight);
}

void TFormMultipleImages::BtnOkClick() {
  // A value typed but not yet confirmed in a spin counts too.
  EditThumbWidth->interpretText();
  EditThumbHeight->interpretText();
  // Written straight into the settings record shared with the caller; Cancel never reaches this
  // code.
  settings_.ThumbWidth = EditThumbWidth->value();
  settings_.ThumbHeight = EditThumbHeight->value();
  accept();
}

}  // namespace lumivane::dialogs
