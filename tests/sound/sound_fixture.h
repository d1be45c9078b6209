#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "platform/media/media_fixtures.h"
#include "sound/form_sound.h"

namespace lumivane::sound {

// A music window on the main window's run state and settings, with its
// messages collected and its file dialogs answered by the test.
class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() : form(state, settings) {
    form.ShowMessage = [this](const QString& text) { messages << text; };
  }

  QString Wav(const QString& name, int ms, int amplitude = 8000) {
    return test::WriteFile(dir.filePath(name), test::ToneWav(ms, 22050, amplitude));
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  void ChooseFiles(const QStringList& files, bool chosen = true) {
    form.OpenDialog1->Runner = [files, chosen](platform::TFileDialog& d) {
      d.Files = files;
      return chosen;
    };
  }
  void ChooseSavePath(const QString& path, bool chosen = true) {
    form.SaveDialog1->Runner = [path, chosen](platform::TFileDialog& d) {
      d.Files = {path};
      return chosen;
    };
  }
  // Waits for the player's next notification (the window handles it first).
  bool WaitForNotify(int ms = 3000) {
    QSignalSpy spy(form.MediaPlayer1, &platform::TMediaPlayer::OnNotify);
    return spy.wait(ms);
  }

  QTemporaryDir dir;
  show::RunState state;
  show::Settings settings;
  TFormSound form;
  QStringList messages;
};

}  // namespace lumivane::sound
