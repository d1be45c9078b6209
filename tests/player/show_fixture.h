#pragma once

// A main window on a temporary folder of small pictures, for the show's tests.
#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <memory>

#include "platform/core/file_name.h"
#include "platform/imageview/image_view.h"
#include "player/main_window.h"
#include "support/temp_env.h"

namespace lumivane::player::test_support {

// Draws a picture of one colour; its size tells pictures apart too.
inline QString WritePicture(const QString& path, QColor colour, QSize size = QSize(40, 30)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QDir().mkpath(QFileInfo(path).absolutePath());
  image.save(path);
  return path;
}

// A picture of one colour as PNG bytes, for names Qt cannot write.
inline QByteArray PngBytes(QColor colour, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A random source that gives the draws it is handed, then repeats the last.
class ScriptedRandom : public show::PlayerRandom {
 public:
  explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  void Seed(uint32_t) override {}
  int Next() override {
    const int v = draws_.at(std::min(next_, draws_.size() - 1));
    ++next_;
    return v;
  }

 private:
  std::vector<int> draws_;
  size_t next_ = 0;
};

// Records what the show asks of the transition driver.
struct FakeDriver {
  int prepares = 0;
  std::vector<QSize> captured;            // the size of the view's picture at each capture
  std::vector<std::pair<int, int>> runs;  // effect, duration
  bool running = false;
  int aborts = 0;
  void Attach(TFormMain& w) {
    w.SetTransitionDriver({[this] { return running; },
                           [this] {
                             ++aborts;
                             running = false;
                           },
                           [this, &w] {
                             ++prepares;
                             captured.push_back(w.ImageView1->Bitmap().size());
                           },
                           [this](int effect, int ms) { runs.emplace_back(effect, ms); }});
  }
};

class ShowFixture {
 public:
  explicit ShowFixture(QStringList arguments = {}) {
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<TFormMain>(StartContext{std::move(arguments), env_.settingsPath()});
  }
  TFormMain& w() { return *window_; }
  show::RunState& state() { return window_->state(); }
  show::Settings& settings() { return window_->settings(); }
  QString folder() const { return env_.path() + "/pics"; }
  // Pictures named p0.png ... p(n-1).png in the folder; their paths.
  QStringList MakePictures(int n) {
    QStringList paths;
    for (int i = 0; i < n; ++i)
      paths << WritePicture(folder() + QStringLiteral("/p%1.png").arg(i),
                            QColor::fromHsv(i * 30 % 360, 200, 200), QSize(40 + i, 30));
    return paths;
  }
  // A picture in the folder whose name is given in bytes (not always UTF-8);
  // its path as the program holds it.
  QString MakeRawNamedPicture(const QByteArray& name, QColor colour, QSize size) {
    QDir().mkpath(folder());
    return platform::DecodeFileName(env_.writeRaw("pics/" + name, PngBytes(colour, size)));
  }
  test::TempEnv env_;

 private:
  std::unique_ptr<TFormMain> window_;
};

}  // namespace lumivane::player::test_support
