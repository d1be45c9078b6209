#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace lumivane::platform {
class LinkLabel;
}

namespace lumivane::dialogs {

// The about box: the product's name and picture, the running version, and
// links to the maker's web page and support address.
class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  // `versionText` is the running program's version; Label4 shows it.
  TFormAbout(QWidget* owner, const QString& versionText);

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* HomePage = nullptr;
  platform::LinkLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  platform::LinkLabel* Label9 = nullptr;
  QPushButton* BitBtnOk = nullptr;

  // Opens the maker's page for this version.
  void Label7Click();
  // Opens a new mail to the support address.
  void Label9Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString versionText_;
};

}  // namespace lumivane::dialogs
