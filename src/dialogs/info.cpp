/*
 * Information dialog made of a grid of 16 sunken, fixed-size static texts in eight rows. Each row
 * holds a caption 130 pixels wide and a value field 260 pixels wide. OK accepts and Cancel
 * rejects.
 */
#include "dialogs/info.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/form_util.h"

namespace lumivane::dialogs {
namespace {

// One row per field: the caption text, then the text the value field starts with.
constexpr const char* kCaptions[8][2] = {
    {" Image Name :", "Image Name"},
    {" Location :", "Location"},
    {" Type :", "Type"},
    {" Dimensions (WxH):", "Image Size"},
    {" DPI :", "DPI"},
    {" No. of Colors :", "No. of Colors"},
    {" File Size :", "File Size"},
    {" File Date :", "File Date"},
};

// A static text: sunken, of fixed size, plain (no accelerator characters).
QLabel* MakeStaticText(const QString& text, int number, QWidget* parent, int width) {
  auto* l = new QLabel(text, parent);
  // Names run StaticText1 to StaticText16, counted from 1, because translation looks controls up
  // by name.
  l->setObjectName(QStringLiteral("StaticText%1").arg(number));
  l->setTextFormat(Qt::PlainText);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Every static text is 21 pixels high; only the width differs between the two columns.
  l->setFixedSize(width, 21);
  return l;
}

}  // namespace

TFormInfo::TFormInfo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormInfo"));
  setWindowTitle(QStringLiteral("Information"));

  GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  for (int i = 0; i < 8; ++i) {
    // Row i's caption is StaticText[i], named StaticText(i+1), and its value is StaticText[i+8],
    // named StaticText(i+9). For example, the DPI row (i = 4) pairs StaticText5 with StaticText13.
    StaticText[i] = MakeStaticText(QString::fromLatin1(kCaptions[i][0]), i + 1, GroupBox1, 130);
    StaticText[i + 8] = MakeStaticText(QString::fromLatin1(kCaptions[i][1]), i + 9, GroupBox1, 260);
    grid->addWidget(StaticText[i], i, 0);
    grid->addWidget(StaticText[i + 8], i, 1);
  }

  BtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOk");
  BtnOk->setDefault(true);
  BtnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "BtnCancel");
  BtnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "BtnHelp");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addLayout(ButtonRow({BtnOk, BtnCancel, BtnHelp}));
  // Since every static text has a fixed size, the dialog's size is fixed by its layout.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace lumivane::dialogs
