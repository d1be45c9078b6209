// The program's main window in German on a real X server: the window is
// built, shown and activated as at start, then its texts are read back
// through the property layer and from the widgets on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "e2e/x_session.h"
#include "editor/form_project_new.h"
#include "lang/lang_changer.h"
#include "lang/program_windows.h"
#include "lang/property_layer.h"
#include "platform/core/paths.h"
#include "player/main_window.h"
#include "sound/form_sound.h"
#include "support/temp_env.h"

namespace lumivane::lang {
namespace {

e2e::XSession* g_x = nullptr;

QString Text(QObject* object, const char* property) { return Published(object).Read(property).toString(); }

TEST(LangE2E, GermanMainWindowOnScreen) {
  if (!g_x || !g_x->ok()) GTEST_SKIP() << "no X server";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  lumivane::test::TempEnv env;
  const QString program = env.path() + "/program/";
  QDir().mkpath(program);
  for (const QString name : {"English.lng", "German.lng"})
    ASSERT_TRUE(QFile::copy(lumivane::test::SourceDir() + "/resources/lang/" + name, program + name));
  platform::SetProgramFolder(program);
  env.write("config/Korvath/Lumivane.conf", "[Options]\nLanguage=German.lng\nShow%20Caption=1\n");

  player::TFormMain w(player::StartContext{{}, env.settingsPath()});
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(300);  // the first activation

  EXPECT_EQ(w.LangChanger1->LangFile(), program + "German.lng");
  struct Case {
    QObject* object;
    const char* property;
    QString text;
  };
  const Case cases[] = {
      {w.ButtonOpen, "Caption", QString::fromUtf8("Ordner öffnen")},
      {w.ButtonOpen, "Hint",
       QString::fromUtf8("Ordner öffnen\r\n==========\r\nZeigt alle Bilder des Ordners.")},
      {w.ButtonManager, "Caption", QString::fromUtf8("Dateien öffnen")},
      {w.ButtonLeft, "Caption", QString::fromUtf8("Zurück")},
      {w.Rotate90cw, "Hint", QString::fromUtf8("90° nach rechts drehen")},
      {w.ButtonHelp, "Caption", "Hilfe"},
      {w.About1, "Caption", "Info ..."},
      {w.NextImage, "Caption", QString::fromUtf8("Nächstes Bild")},
      {w.TBToolbar1, "Caption", "Symbolleiste"},
      {w.TBToolWindow1, "Caption", "Beschriftungsleiste"},
      {w.LabelCaption, "Hint", "Beschriftung"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.object, c.property), c.text)
        << c.object->objectName().toStdString() << "." << c.property;

  // What the screen shows: the tool bar's buttons and the status bar's panels.
  const auto* open = qobject_cast<QToolButton*>(w.TBToolbar1->widgetForAction(w.ButtonOpen));
  ASSERT_TRUE(open);
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->text(), QString::fromUtf8("Ordner öffnen"));
  EXPECT_EQ(open->toolTip(), QString::fromUtf8("Ordner öffnen\n==========\nZeigt alle Bilder des Ordners."));
  // The status bar's two texts stay as the program sets them.
  EXPECT_TRUE(w.PromptPanel1->isVisible());
  EXPECT_EQ(w.PromptPanel1->text(), "Press ESC to exit from Full screen mode");
  EXPECT_TRUE(w.PromptPanel0->text().startsWith("Stop/Resume slide show"));
  EXPECT_EQ(w.TranslateMessage("Stop"), "Stopp");
  platform::SetProgramFolder(QString());
}

// Get Language on a real X server: the template holds every window's texts,
// the two that live for the whole run as they stand and the others new.
TEST(LangE2E, GetLanguageWritesEveryWindow) {
  if (!g_x || !g_x->ok()) GTEST_SKIP() << "no X server";
  lumivane::test::TempEnv env;
  const QString program = env.path() + "/program/";
  QDir().mkpath(program);
  platform::SetProgramFolder(program);
  player::TFormMain w(player::StartContext{{}, env.settingsPath()});
  auto* sound = new sound::TFormSound(w.state(), w.settings(), &w);
  w.SetMusicWindow({sound, [] { return false; }, [] {}, [](bool) {}});
  w.SetListEditor(new editor::TFormProjectNew(w.settings(), w.state(), &w));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ButtonGetLanguageClick();

  QFile file(program + "Native.lng");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  for (const char* form : {"FormMain.", "FormSound.", "FormAbout.", "FormOptions.", "FormBrowseFolder.",
                           "FormInfo.", "FormProjectNew.", "FormMultipleImages."})
    EXPECT_TRUE(text.contains(QString::fromLatin1(form))) << form;
  for (const char* caption : {"Open Folder", "Browse for Folder", "Include sub-folders", "Sound Play List"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(caption))) << caption;
  platform::SetProgramFolder(QString());
}

// Every window on screen in German, then switched back to English, as a user
// switches: the window manager shows each window's own title, and a picture
// of each window in its frame is kept under build/e2e-shots/ to look at.
TEST(LangE2E, EveryWindowInGermanAndBackOnScreen) {
  if (!g_x || !g_x->ok()) GTEST_SKIP() << "no X server";
  const QString shots = QStringLiteral(LUMIVANE_BINARY_DIR "/e2e-shots/");
  QDir().mkpath(shots);
  test::ProgramFolder folder;
  test::ProgramWindows w(folder, "English.lng");
  for (const QString language : {"German", "English"}) {
    w.SwitchTo(language + ".lng");
    for (QWidget* form : w.All()) {
      form->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
      QTest::qWait(600);  // the frame, its placing and the first paint
      EXPECT_EQ(g_x->windowTitle(form->winId()), form->windowTitle().trimmed())
          << form->objectName().toStdString();
      // Each page of its tab widget in turn (not of another window it parents).
      QTabWidget* tabs = nullptr;
      for (QTabWidget* t : form->findChildren<QTabWidget*>())
        if (t->window() == form) tabs = t;
      for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
        if (tabs) tabs->setCurrentIndex(page);
        QTest::qWait(100);
        const QRect frame = form->frameGeometry();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(),
                                                                          frame.width(), frame.height());
        const QString name = form->objectName() + (page > 0 ? QString::number(page + 1) : QString());
        EXPECT_TRUE(shot.save(shots + "lang_" + language + "_" + name + ".png"));
      }
      if (form != w.main.get()) form->hide();
    }
  }
}

}  // namespace
}  // namespace lumivane::lang

// The X server comes first: the application connects to it.
int main(int argc, char** argv) {
  lumivane::e2e::XSession x;
  if (x.ok()) {
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    lumivane::lang::g_x = &x;
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
