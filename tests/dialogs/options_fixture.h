#pragma once

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "dialogs/options.h"
#include "dialogs/options_preview.h"
#include "platform/core/paths.h"
#include "show/player_random.h"
#include "show/settings.h"

namespace lumivane::dialogs::test {

// A preview view that writes down what the dialog asks of it.
class FakePreview : public QWidget, public PreviewSurface {
 public:
  using QWidget::QWidget;
  QWidget* Widget() override { return this; }
  void PrepareTransition() override { calls << "prepare"; }
  void LoadPicture(const QImage& picture) override {
    calls << (picture == PreviewPhoto(1) ? "PHOTO_1" : picture == PreviewPhoto(2) ? "PHOTO_2" : "other");
  }
  void RunTransition(int effect, int durationMs) override {
    calls << QStringLiteral("run %1 %2").arg(effect).arg(durationMs);
    running = true;
  }
  bool TransitionRunning() const override { return running; }
  void AbortTransition() override {
    calls << "abort";
    running = false;
  }
  // The calls since the last look.
  QStringList Take() { return std::exchange(calls, {}); }

  QStringList calls;
  bool running = false;
};

// A random source that gives the draws it is handed, in order.
class ScriptedRandom : public show::PlayerRandom {
 public:
  int Next() override {
    ++drawn;
    return draws.isEmpty() ? 0 : draws.takeFirst();
  }
  QList<int> draws;
  int drawn = 0;
};

// Every stored value of a settings record, by its name in the store.
inline QMap<QString, QString> Stored(show::Settings s) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.conf");
  show::SettingsStore store(path);
  show::WriteSettings(store, s);
  QSettings read(path, QSettings::IniFormat);
  read.beginGroup("Options");
  QMap<QString, QString> values;
  for (const QString& key : read.allKeys()) values[key] = read.value(key).toString();
  return values;
}

// The stored values that differ from `before`, with their new values.
inline QMap<QString, QString> Changes(const show::Settings& before, const show::Settings& after) {
  const QMap<QString, QString> a = Stored(before), b = Stored(after);
  QMap<QString, QString> changed;
  for (auto it = b.cbegin(); it != b.cend(); ++it)
    if (a.value(it.key()) != it.value()) changed[it.key()] = it.value();
  return changed;
}

// A program folder holding language files, for the language list.
class ProgramFolderWithLanguages {
 public:
  ProgramFolderWithLanguages() {
    for (const char* name : {"English.lng", "German.lng", "english.lng"})
      QFile(dir_.filePath(name)).open(QIODevice::WriteOnly);
    platform::SetProgramFolder(dir_.path());
  }
  ~ProgramFolderWithLanguages() { platform::SetProgramFolder(QString()); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace lumivane::dialogs::test
