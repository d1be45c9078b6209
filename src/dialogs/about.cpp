/*
 * Builds the about box: a painted picture of three fanned slides beside the product name and
 * running version, two lines of description, and two link labels whose clicks open a web page and
 * a support mail, both links built from the version text. The constructor makes every child, gives
 * it its name through Named so translation can find it, and puts them in a layout of fixed size.
 * On every show the dialog is centred on its owner's screen after the base class's handler has
 * run.
 */
#include "dialogs/about.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/form_util.h"
#include "dialogs/links.h"
#include "platform/widgets/link_label.h"
#include "platform/widgets/shell_open.h"

namespace lumivane::dialogs {
namespace {

// The product picture: three slides fanned out, the front one a sunny
// landscape under the program's sky blue.
QPixmap ProductPicture() {
  // A transparent 96x96 pixmap, so the corners the turned slides leave bare show whatever is
  // behind the label.
  QPixmap pm(96, 96);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF slide(18, 22, 60, 48);
  // The frames are drawn in this order, so the white one, at angle 0, lands in front of the two
  // tinted ones.
  const QColor frames[] = {QColor(120, 170, 230), QColor(80, 140, 215), Qt::white};
  const qreal angles[] = {-14, 10, 0};
  for (int i = 0; i < 3; ++i) {
    p.save();
    // Turns each slide about (48, 46), the centre of the slide rectangle (18 + 60/2, 22 + 48/2),
    // so the slides fan out in place rather than swinging about the pixmap's corner.
    p.translate(48, 46);
    p.rotate(angles[i]);
    p.translate(-48, -46);
    p.setPen(QPen(QColor(40, 70, 120), 1.5));
    p.setBrush(frames[i]);
    p.drawRoundedRect(slide, 4, 4);
    p.restore();
  }
  // The landscape sits 4 pixels inside the front slide: 18..78 x 22..70 becomes 22..74 x 26..66,
  // drawn without rotation to match that slide's angle 0.
  const QRectF picture = slide.adjusted(4, 4, -4, -4);
  QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
  sky.setColorAt(0, QColor(155, 205, 255));
  sky.setColorAt(1, QColor(225, 240, 255));
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawRect(picture);
  p.setBrush(QColor(255, 205, 60));
  // The sun's centre is 11 pixels in from the right edge and 10 down from the top, with a radius
  // of 6.
  p.drawEllipse(QPointF(picture.right() - 11, picture.top() + 10), 6, 6);
  QPainterPath hills;
  // The hills run up the left edge, along two curves and down the right edge; closing the path
  // makes the fill reach the picture's bottom.
  hills.moveTo(picture.bottomLeft());
  hills.lineTo(picture.left(), picture.bottom() - 12);
  hills.quadTo(picture.left() + 18, picture.bottom() - 26, picture.center().x() + 4, picture.bottom() - 10);
  hills.quadTo(picture.right() - 10, picture.bottom() - 20, picture.right(), picture.bottom() - 8);
  hills.lineTo(picture.bottomRight());
  hills.closeSubpath();
  p.setBrush(QColor(70, 150, 80));
  p.drawPath(hills);
  return pm;
}

// Returns the same label, so it can wrap a Named call in a single expression.
QLabel* Bold(QLabel* label) {
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* owner, const QString& versionText)
    : QDialog(owner), versionText_(versionText) {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(QStringLiteral("About"));
  // A tool window's thin border, without buttons in the title bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Panel1 = Named(new QFrame(this), "Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Image1 = Named(new QLabel(Panel1), "Image1");
  Image1->setPixmap(ProductPicture());
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->addWidget(Image1);

  Label1 = Named(new QLabel(QStringLiteral("Product Name :"), this), "Label1");
  Label2 = Bold(Named(new QLabel(QStringLiteral("Lumivane"), this), "Label2"));
  Label3 = Named(new QLabel(QStringLiteral("Version :"), this), "Label3");
  Label4 = Bold(Named(new QLabel(versionText_, this), "Label4"));
  Label5 = Named(
      new QLabel(QStringLiteral("Shows your pictures as a slide show, with transitions and music."), this),
      "Label5");
  Label6 = Named(new QLabel(QStringLiteral("Comments and ideas are welcome."), this), "Label6");
  HomePage = Named(new QLabel(QStringLiteral("HomePage :"), this), "HomePage");
  Label7 = Named(new platform::LinkLabel(QLatin1String(kMakerWebSite), this), "Label7");
  Label8 = Named(new QLabel(QStringLiteral("Support :"), this), "Label8");
  Label9 = Named(new platform::LinkLabel(QLatin1String(kSupportAddress), this), "Label9");
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnOk->setDefault(true);
  // Image1 and the two link labels are left out of this list; the others show their text
  // literally, never as rich text.
  for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, HomePage, Label8})
    l->setTextFormat(Qt::PlainText);

  auto* facts = new QGridLayout;
  facts->addWidget(Label1, 0, 0);
  facts->addWidget(Label2, 0, 1);
  facts->addWidget(Label3, 1, 0);
  facts->addWidget(Label4, 1, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(Panel1);
  top->addLayout(facts, 1);
  auto* links = new QGridLayout;
  links->addWidget(HomePage, 0, 0);
  links->addWidget(Label7, 0, 1);
  links->addWidget(Label8, 1, 0);
  links->addWidget(Label9, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtnOk);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Label5);
  layout->addWidget(Label6);
  layout->addLayout(links);
  layout->addLayout(buttons);
  // The dialog takes its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(Label7, &platform::LinkLabel::Clicked, this, &TFormAbout::Label7Click);
  connect(Label9, &platform::LinkLabel::Clicked, this, &TFormAbout::Label9Click);
}

void TFormAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

// WebPageLink builds the address from the version text that Label4 also shows.
void TFormAbout::Label7Click() { platform::ShellOpen(QUrl(WebPageLink(versionText_))); }

// The mail link is built from the same version text as the page link.
void TFormAbout::Label9Click() { platform::ShellOpen(QUrl(SupportMailLink(versionText_))); }

}  // namespace lumivane::dialogs
