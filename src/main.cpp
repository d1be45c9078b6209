// Lumivane: a slide-show program.
#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <cstdio>

#include "dialogs/options_preview.h"
#include "editor/form_project_new.h"
#include "platform/core/file_name.h"
#include "platform/core/single_instance.h"
#include "platform/core/termination_signals.h"
#include "platform/widgets/plain_text.h"
#include "player/main_window.h"
#include "show/settings.h"
#include "show/startup.h"
#include "sound/form_sound.h"
#include "transitions/driver/view_transition_driver.h"

namespace {

using namespace lumivane;

// The options preview's view, changing its pictures through a transition
// driver of its own.
class DrivenPreview final : public dialogs::PreviewImageView {
 public:
  explicit DrivenPreview(QWidget* parent)
      : PreviewImageView(parent), driver_(transitions::ViewTransitionDriver::Of(this)) {}
  void PrepareTransition() override { driver_.PrepareTransition(); }
  void RunTransition(int effect, int durationMs) override {
    driver_.RunTransition(transitions::TransitionTypeOf(effect), durationMs);
  }
  bool TransitionRunning() const override { return driver_.TransitionRunning(); }
  void AbortTransition() override { driver_.AbortTransition(); }

 private:
  transitions::ViewTransitionDriver& driver_;
};

}  // namespace

int main(int argc, char** argv) {
  Q_INIT_RESOURCE(resources);
  QApplication app(argc, argv);
  // Qt has taken its own arguments out of argv. A path given in bytes that
  // are not UTF-8 keeps them, so it still reaches its file.
  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(platform::DecodeFileName(argv[i]));
  const QString programPath = args.isEmpty() ? QString() : args.takeFirst();

  // A screen saver asked for its preview or configuration: the windows are
  // still built and shown, but the message loop is never entered, so no
  // close handler runs and nothing is saved.
  const bool quitAtOnce = show::IsScreenSaverQuit(programPath, args);

  const QString settingsPath = show::SettingsStore::DefaultPath();
  const bool oneCopy = show::ReadOneCopyAtStart(settingsPath);
  platform::SingleInstanceLock lock(QStringLiteral("Lumivane-BC8E7FCA9945"));
  if (platform::RefuseSecondStart(lock.TryAcquire(), oneCopy)) {
    const QString message = QStringLiteral("This application is already running.");
    fprintf(stderr, "%s\n", qPrintable(message));
    platform::PlainMessageBox(nullptr, QMessageBox::Information, QString(), message, QMessageBox::Ok);
    return 0;
  }

  QApplication::setApplicationName(QStringLiteral("Lumivane "));
  player::TFormMain formMain(player::StartContext{args, settingsPath});
  // The main view's transition driver. The window sets only the word
  // parameters; every end of a transition, aborted or not, reaches its stop
  // handler, which the close protocol waits for.
  auto& driver = transitions::ViewTransitionDriver::Of(formMain.ImageView1);
  transitions::TIETransitionParams& params = driver.TransitionParams();
  params.WordTransWord = QStringLiteral("A");
  params.WordTransFontName = QStringLiteral("Arial");
  params.WordTransFontStyle = {};
  params.WordTransQuality = 100;
  driver.SetOnTransitionStop([&formMain](QObject*) { formMain.ImageView1Stop(); });
  formMain.SetTransitionDriver(
      {[&driver] { return driver.TransitionRunning(); }, [&driver] { driver.AbortTransition(); },
       [&driver] { driver.PrepareTransition(); },
       [&driver](int effect, int durationMs) {
         driver.RunTransition(transitions::TransitionTypeOf(effect), durationMs);
       },
       [](QWidget* parent) -> dialogs::PreviewSurface* { return new DrivenPreview(parent); }});
  // The music window comes right after the main window, which owns it.
  auto* formSound = new sound::TFormSound(formMain.state(), formMain.settings(), &formMain);
  formMain.SetMusicWindow(
      {formSound, [formSound] { return formSound->MediaPlayer1->Mode() == platform::TMPModes::mpPlaying; },
       [formSound] { formSound->MediaPlayer1->Stop(); },
       [formSound](bool on) { formSound->MediaPlayer1->SetNotify(on); },
       [formSound] { formSound->StartShowMusic(); },
       [formSound](const QStringList& paths) { return formSound->AppendTracks(paths); },
       [formSound] { return formSound->Tracks(); }, [formSound] { formSound->MediaPlayer1->Close(); }});
  formMain.SetListEditor(new editor::TFormProjectNew(formMain.settings(), formMain.state(), &formMain));
  // Ctrl+C and termination requests close the window as Exit does, so the
  // run's settings are saved; a second one ends the program at once.
  platform::TerminationSignals terminationSignals({SIGINT, SIGTERM});
  QObject::connect(&terminationSignals, &platform::TerminationSignals::Received, &formMain,
                   &player::TFormMain::ButtonExitClick);
  formMain.show();
  if (quitAtOnce) return 0;
  return app.exec();
}
