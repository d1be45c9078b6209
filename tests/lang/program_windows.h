#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "dialogs/about.h"
#include "dialogs/browse_folder.h"
#include "dialogs/info.h"
#include "dialogs/multiple_images.h"
#include "dialogs/options.h"
#include "editor/form_project_new.h"
#include "platform/core/paths.h"
#include "player/main_window.h"
#include "sound/form_sound.h"
#include "support/temp_env.h"

namespace lumivane::lang::test {

inline QString ShippedFile(const QString& name) {
  return lumivane::test::SourceDir() + "/resources/lang/" + name;
}

// The shipped language files: every .lng of the resources.
inline QStringList ShippedLanguages() {
  return QDir(lumivane::test::SourceDir() + "/resources/lang").entryList({"*.lng"}, QDir::Files, QDir::Name);
}

// A program folder holding the shipped language files, and settings naming
// the language to start with.
class ProgramFolder {
 public:
  ProgramFolder() {
    QDir().mkpath(path());
    for (const QString& name : ShippedLanguages()) QFile::copy(ShippedFile(name), path() + name);
    platform::SetProgramFolder(path());
  }
  ~ProgramFolder() { platform::SetProgramFolder(QString()); }
  QString path() const { return env_.path() + "/program/"; }
  QString settingsFor(const QString& language) const {
    env_.write("config/Korvath/Lumivane.conf", "[Options]\nLanguage=" + language.toUtf8() + "\n");
    return env_.settingsPath();
  }

 private:
  lumivane::test::TempEnv env_;
};

// Every window of the program, made as the program makes it: the main
// window started with a Language setting, the music window and the list
// editor it owns for the whole run, and the dialogs it makes on demand.
class ProgramWindows {
 public:
  explicit ProgramWindows(const ProgramFolder& folder, const QString& language)
      : main(std::make_unique<player::TFormMain>(player::StartContext{{}, folder.settingsFor(language)})) {
    player::TFormMain& w = *main;
    music = new sound::TFormSound(w.state(), w.settings(), &w);
    w.SetMusicWindow({music, [] { return false; }, [] {}, [](bool) {}});
    editor = new editor::TFormProjectNew(w.settings(), w.state(), &w);
    w.SetListEditor(editor);
    dialogs::OptionsHooks hooks;
    hooks.translateForm = [&w](QWidget* form) { w.TranslateForm(form); };
    options = std::make_unique<dialogs::TFormOptions>(&w, w.settings(), w.state(), w.random(), hooks);
    browse = std::make_unique<dialogs::TFormBrowseFolder>(&w, w.settings());
    grid = std::make_unique<dialogs::TFormMultipleImages>(options.get(), w.settings());
    about = std::make_unique<dialogs::TFormAbout>(&w, w.state().VersionText);
    info = std::make_unique<dialogs::TFormInfo>(&w);
    w.show();
    QApplication::processEvents();  // the first activation translates the main window
    for (QWidget* form : All())
      if (form != main.get()) w.TranslateForm(form);
  }

  // Translates every window with this Language setting, as each would be
  // before it shows again.
  void SwitchTo(const QString& language) {
    main->settings().Language = language;
    for (QWidget* form : All()) main->TranslateForm(form);
  }

  QList<QWidget*> All() const {
    return {main.get(), music, editor, options.get(), browse.get(), grid.get(), about.get(), info.get()};
  }

  std::unique_ptr<player::TFormMain> main;
  sound::TFormSound* music = nullptr;
  editor::TFormProjectNew* editor = nullptr;
  std::unique_ptr<dialogs::TFormOptions> options;
  std::unique_ptr<dialogs::TFormBrowseFolder> browse;
  std::unique_ptr<dialogs::TFormMultipleImages> grid;
  std::unique_ptr<dialogs::TFormAbout> about;
  std::unique_ptr<dialogs::TFormInfo> info;
};

}  // namespace lumivane::lang::test
