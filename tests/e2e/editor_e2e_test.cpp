// The list editor on a real X server: files collected and edited in it are
// saved as a project, Show hands them to the main window, and a fresh start
// reads the project back, its music into the music window's play list, and
// saves it unchanged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "e2e/x_session.h"
#include "platform/media/media_fixtures.h"

namespace lumivane::e2e {
namespace {

class EditorE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
    // The editor's folder list opens at the program's current folder.
    oldFolder_ = QDir::currentPath();
    QDir::setCurrent(Samples());
  }
  void TearDown() override {
    if (!oldFolder_.isEmpty()) QDir::setCurrent(oldFolder_);
  }
  static QString Samples() { return QDir::cleanPath(test::SourceDir() + "/samples"); }
  void Click(qulonglong window, int x, int y) const {
    x_->run("xdotool", {"windowactivate", "--sync", QString::number(window)});
    x_->run("xdotool", {"mousemove", "--window", QString::number(window), QString::number(x),
                        QString::number(y), "click", "1"});
    QThread::msleep(300);
  }
  void Keys(const QStringList& keys) const {
    x_->run("xdotool", QStringList{"key", "--delay", "60"} + keys);
    QThread::msleep(300);
  }
  // Opens the list editor from the main window's toolbar.
  std::optional<qulonglong> OpenFiles(qulonglong main) const {
    Click(main, 140, 30);  // the second toolbar item, Open Files
    const auto editor = x_->waitForWindow("^Files for SlideShow$", 10000);
    QThread::msleep(500);
    return editor;
  }
  // Answers a file dialog with a full path.
  bool ChooseFile(const QString& title, const QString& path) const {
    const auto dialog = x_->waitForWindow("^" + title, 10000);
    if (!dialog) return false;
    QThread::msleep(400);
    x_->run("xdotool", {"type", "--delay", "5", path});
    Keys({"Return"});
    QThread::msleep(500);
    return true;
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  static XSession* x_;
  test::TempEnv env_;
  QString oldFolder_;
};
XSession* EditorE2E::x_ = nullptr;

TEST_F(EditorE2E, ACollectedListIsSavedShownAndReadBackUnchanged) {
  const QString project = env_.file("show.lmvp");
  const QString again = env_.file("again.txt");
  const QStringList names = {"01-dusk.jpg",   "02-moon.png",  "03-meadow.bmp", "04-sun.gif",
                             "05-orchid.tif", "06-tiles.pcx", "07-desert.tga", "08-swirl.ppm"};
  {
    Lumivane app(*x_, env_);
    app.start({});
    const auto main = x_->waitForWindow("^Lumivane ");
    ASSERT_TRUE(main) << app.output().toStdString();
    QThread::msleep(500);
    const auto editor = OpenFiles(*main);
    ASSERT_TRUE(editor) << app.output().toStdString();
    EXPECT_GT(DistinctColors(x_->screenshot(*editor, "editor-empty")), 20);

    // Every file of the folder selected and added with the A key.
    Click(*editor, 60, 347);
    Keys({"shift+End", "a"});
    // Row 2's transition and row 4's rotation through their cell editors.
    Click(*editor, 1150, 115);
    Click(*editor, 1075, 116);
    Keys({"Down", "Down", "Down", "Return"});
    Click(*editor, 660, 155);
    Click(*editor, 660, 157);
    Keys({"Down", "Down", "Down", "Return"});
    x_->screenshot(*editor, "editor-rows");
    Keys({"s"});
    ASSERT_TRUE(ChooseFile("Save Lumivane project to file", env_.file("show")));

    QByteArray expected;
    for (int i = 0; i < names.size(); ++i)
      expected += "\"" + (Samples() + "/" + names[i]).toUtf8() + "\"," + (i == 3 ? "p90" : "") + "," +
                  (i == 1 ? "3" : "0") + ",3000\r\n";
    EXPECT_EQ(Read(project).toStdString(), expected.toStdString());

    Click(*editor, 491, 725);  // Show
    EXPECT_FALSE(x_->waitForWindow("^Files for SlideShow$", 500));
    EXPECT_EQ(x_->windowTitle(*main).toStdString(),
              ("Lumivane 1.0.0 [1/8] " + Samples() + "/01-dusk.jpg").toStdString());
    x_->key(*main, "alt+F4");
    ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  }
  // A sound file joins the project: its line goes to the play list.
  const QString tone = QDir::cleanPath(test::SourceDir() + "/tests/platform/media/data/tone_300ms.mp3");
  {
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(tone.toUtf8() + "\r\n");
  }
  {
    // A fresh start opens the project, shows it, and saves the show and the
    // play list again.
    Lumivane app(*x_, env_);
    app.start({});
    const auto main = x_->waitForWindow("^Lumivane ");
    ASSERT_TRUE(main) << app.output().toStdString();
    QThread::msleep(500);
    auto editor = OpenFiles(*main);
    ASSERT_TRUE(editor) << app.output().toStdString();
    Keys({"o"});
    ASSERT_TRUE(ChooseFile("Open Lumivane project from file", project));
    Click(*editor, 491, 725);  // Show
    EXPECT_EQ(x_->windowTitle(*main).toStdString(),
              ("Lumivane 1.0.0 [1/8] " + Samples() + "/01-dusk.jpg").toStdString());

    editor = OpenFiles(*main);  // the rows come from the show now
    ASSERT_TRUE(editor);
    Keys({"s"});
    ASSERT_TRUE(ChooseFile("Save Lumivane project to file", again));
    EXPECT_EQ(Read(again).toStdString(), Read(project).toStdString());
    Keys({"Escape"});  // does not close the editor
    EXPECT_TRUE(x_->waitForWindow("^Files for SlideShow$", 500));
    x_->key(*editor, "alt+F4");
    x_->key(*main, "alt+F4");
    ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  }
  {
    // The project given on the command line: the same slides, the turned one
    // turned, and its music playing (SDL's disk driver writes what it plays).
    env_.write("config/Korvath/Lumivane.conf", "[Options]\nSound%20Enable=1\nTimed=0\n");
    const QString played = env_.file("played.raw");
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv out("SDL_DISKAUDIOFILE", QFile::encodeName(played));
    Lumivane app(*x_, env_);
    app.start({project});
    const auto main = x_->waitForWindow("^Lumivane ");
    ASSERT_TRUE(main) << app.output().toStdString();
    QThread::msleep(1500);
    EXPECT_EQ(x_->windowTitle(*main).toStdString(),
              ("Lumivane 1.0.0 [1/8] " + Samples() + "/01-dusk.jpg").toStdString());
    for (int i = 0; i < 3; ++i) {
      Keys({"Right"});
      QThread::msleep(1500);  // past the key guard and the slide's effect
    }
    EXPECT_EQ(x_->windowTitle(*main).toStdString(),
              ("Lumivane 1.0.0 [4/8] " + Samples() + "/04-sun.gif").toStdString());
    // The sun is warm all over and the background blue: its box is taller
    // than wide once turned by a quarter.
    const QImage shot = x_->screenshot(*main, "project-turned-slide");
    QRect box;
    for (int y = 70; y < shot.height() - 30; ++y)  // below the toolbar, above the status bar
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 150 && c.blue() < 110 && c.green() < 230) box |= QRect(x, y, 1, 1);
      }
    EXPECT_GT(box.height(), box.width()) << box.width() << "x" << box.height();
    x_->key(*main, "alt+F4");
    ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
    QFile f(played);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no music was played";
    EXPECT_GT(test::Peak(test::Samples16(f.readAll())), 500);
  }
}

}  // namespace
}  // namespace lumivane::e2e
