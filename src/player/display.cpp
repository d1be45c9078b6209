// Showing the slide at CurrentIndex: load, turn, choose the effect, set the
// captions, run the transition, then bring the show's state up to date.
#include <unistd.h>

#include <QFileInfo>
#include <QLabel>

#include "platform/core/file_name.h"
#include "platform/core/paths.h"
#include "platform/imageio/picture_formats.h"
#include "platform/imageview/image_io.h"
#include "platform/imageview/image_proc.h"
#include "platform/imageview/image_view.h"
#include "player/main_window.h"
#include "show/slide_line.h"
#include "show/slide_rules.h"

namespace lumivane::player {
namespace {

// A picture the program may not read is skipped: the show moves on. So is
// anything but a regular file (a FIFO would block the show here).
bool CanOpenForReading(const QString& path) {
  QString error;
  const int fd = platform::OpenRegularFile(path, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

int TFormMain::RandomEffect() { return show::RandomEffectFromDraw(random_->Next()); }

QString TFormMain::PositionCaption(const QString& path) const {
  return title_ + QStringLiteral(" [%1/%2] ").arg(state_.CurrentIndex + 1).arg(SlideCount()) + path;
}

void TFormMain::ShowSlide() {
  shownSlideDeleted_ = false;
  if (settings_.ImagesPerSlide) {
    ShowMultipleSlide();
    return;
  }
  state_.SlideInterval = 0;
  if (state_.SlideList.isEmpty()) return;
  // A command may name a line that is gone (the last one deleted): nothing to show.
  if (state_.CurrentIndex < 0 || state_.CurrentIndex >= SlideCount()) return;

  gridSize_ = QSize();  // a single picture refits to the view by itself
  ImageView1->SetZoomFilter(platform::ResampleFilterFromInt(settings_.ZoomFilter));
  ImageView1->SetAutoStretch(settings_.Enlarge);
  ImageView1->SetAutoShrink(settings_.Reduce);

  bool prepared = false;
  // Unreadable pictures are skipped, at most once around the list.
  int skipsLeft = SlideCount();
  for (;;) {
    const QString line = state_.SlideList.at(state_.CurrentIndex);
    state_.CurrentFile = show::GetSlideField(line, show::kFieldPath);
    state_.RotationMarker = show::GetSlideField(line, show::kFieldRotation);
    const QString effectText = show::GetSlideField(line, show::kFieldEffect);
    state_.SlideInterval = show::SlideIntervalFromField(show::GetSlideField(line, show::kFieldInterval));

    if (!platform::IsKnownFormat(state_.CurrentFile) || !platform::IsFile(state_.CurrentFile)) {
      if (!settings_.FolderMonitor) {
        setWindowTitle(QStringLiteral(" File ") + state_.CurrentFile + QStringLiteral(" is NOT FOUND"));
        break;
      }
      // A watched folder lost the file: drop its line and show the one that
      // moved into its place.
      state_.SlideList.removeAt(state_.CurrentIndex);
      if (state_.CurrentIndex >= SlideCount()) state_.CurrentIndex = 0;
      if (!state_.SlideList.isEmpty()) continue;
      state_.CurrentIndex = 0;
      break;
    }

    if (!state_.SkipTransitionOnce && !prepared) {
      PrepareTransition();
      prepared = true;
    }
    ImageView1->IO().Params().JPEG_EnableAdjustOrientation = true;
    if (!state_.RotateInPlace) {
      if (!CanOpenForReading(state_.CurrentFile) ||
          !ImageView1->IO().LoadFromFile(state_.CurrentFile, true)) {
        if (--skipsLeft > 0 && StepPastUnreadable()) continue;
        ShowLoadFailure();
        break;
      }
      settings_.AutoFolder = platform::AbsolutePath(state_.CurrentFile);
    }
    if (state_.SkipTransitionOnce) ImageView1->Update();
    if (const int angle = show::MarkerAngle(state_.RotationMarker)) ImageView1->Proc().Rotate(angle);

    state_.SlideEffect =
        show::ChooseSlideEffect(effectText, settings_.Effect, state_.RotateInPlace,
                                settings_.EnableTransition, [this] { return RandomEffect(); });
    setWindowTitle(PositionCaption(state_.CurrentFile));
    if (!state_.RotateInPlace) SetCaptionText(state_.CurrentFile);
    if (!state_.SkipTransitionOnce) RunTransition(state_.SlideEffect, settings_.Duration);
    break;
  }
  ShowSlideClosingSteps();
}

void TFormMain::ShowLoadFailure() {
  // The screen and both captions agree on the slide the show stopped at,
  // the file Delete would remove.
  ImageView1->Blank();
  const QString note = TranslateMessage(QStringLiteral("could not be shown"));
  setWindowTitle(PositionCaption(state_.CurrentFile) + ' ' + note);
  LabelCaption->setText(QFileInfo(state_.CurrentFile).fileName() + ' ' + note);
}

void TFormMain::ShowSlideClosingSteps() {
  UpdateShowState();
  state_.RotationMarker.clear();
  state_.RotateInPlace = false;
  state_.SkipTransitionOnce = false;
  ZoomChange();
}

bool TFormMain::StepPastUnreadable() {
  // The way the slide timer would have moved on, without showing anything.
  const int count = SlideCount();
  if (count == 0) return false;
  if (settings_.FolderMonitor || settings_.Forward) {
    if (state_.CurrentIndex < count - 1) {
      ++state_.CurrentIndex;
      return true;
    }
    if (settings_.Repeat) {
      state_.CurrentIndex = 0;
      return true;
    }
    if (!settings_.FolderMonitor) EndOfListStop();
    return false;
  }
  if (settings_.Revers) {
    if (state_.CurrentIndex > 0) {
      --state_.CurrentIndex;
      return true;
    }
    if (settings_.Repeat) {
      state_.CurrentIndex = count - 1;
      return true;
    }
    EndOfListStop();
    return false;
  }
  if (settings_.Random) {
    const int r = random_->Next() % count;
    state_.CurrentIndex = r != state_.CurrentIndex ? r : random_->Next() % count;
    return true;
  }
  return false;
}

void TFormMain::SetCaptionText(const QString& fileName) {
  SetCaptionText(fileName, ImageView1->IO().Params());
}

void TFormMain::SetCaptionText(const QString& fileName, const platform::TIOParams& p) {
  show::PictureTexts texts;
  texts.iptcCaption = p.IPTC_Caption;
  texts.tiffDescription = p.TIFF_ImageDescription;
  texts.tgaDescriptor = p.TGA_Descriptor;
  texts.gifComment = p.GIF_Comments;
  texts.pxmComment = p.PXM_Comments;
  texts.exifTitle = p.EXIF_XPTitle;
  LabelCaption->setText(
      show::CaptionText(settings_.CaptionSelection, fileName, settings_.GlobalCaption, texts));
}

void TFormMain::ZoomChange() {
  // x sqrt 2 then x 1/sqrt 2 must count as 100 % again.
  const bool zoomed = ImageView1->Zoom() > 100.0 + 1e-6;
  ImageView1->setCursor(zoomed ? Qt::PointingHandCursor : Qt::ArrowCursor);
  ImageView1->setFocus();
}

void TFormMain::PrepareTransition() {
  if (transition_.prepare) transition_.prepare();
}

void TFormMain::RunTransition(int effect, int duration) {
  if (transition_.run)
    transition_.run(effect, show::TransitionDuration(duration));
  else
    ImageView1->Update();
}

}  // namespace lumivane::player
