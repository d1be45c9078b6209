// A slide of several pictures: the lines of the list from CurrentIndex on,
// drawn into the cells of a grid that fills the view, and one transition
// from the screen before to the whole grid.
#include <QTimer>

#include "platform/core/file_name.h"
#include "platform/imageio/picture_formats.h"
#include "platform/imageio/resample.h"
#include "platform/imageview/image_io.h"
#include "platform/imageview/image_proc.h"
#include "platform/imageview/image_view.h"
#include "player/main_window.h"
#include "show/grid_layout.h"
#include "show/slide_line.h"
#include "show/slide_rules.h"

namespace lumivane::player {

void TFormMain::ShowMultipleSlide() {
  state_.SlideInterval = 0;
  if (state_.SlideList.isEmpty()) return;
  // A command may name a line that is gone (the last one deleted): nothing to show.
  if (state_.CurrentIndex < 0 || state_.CurrentIndex >= SlideCount()) return;
  // No column or row, or a view too small for the grid: nothing is drawn.
  const std::optional<show::GridCells> grid =
      show::MakeGridCells(ImageView1->size(), settings_.ThumbWidth, settings_.ThumbHeight);
  gridSize_ = ImageView1->size();
  gridRedrawWithTransition_ = false;
  if (!grid) return;

  // The transition starts from the screen as it is, before the picture changes size.
  if (!state_.SkipTransitionOnce) PrepareTransition();
  QImage canvas(ImageView1->size(), QImage::Format_RGB32);
  canvas.fill(ImageView1->Background());

  // Each cell's picture is loaded here. Sized to a cell and shrinking what
  // is larger, it decodes a large JPEG at little more than the cell needs.
  platform::TImageView cellView;
  cellView.resize(grid->cellW, grid->cellH);
  cellView.SetAutoShrink(true);
  cellView.IO().SetBackground(ImageView1->IO().Background());
  cellView.IO().Params().JPEG_EnableAdjustOrientation = true;

  int first = state_.CurrentIndex;
  const qint64 cells = qint64(grid->cols) * grid->rows;
  qint64 cell = 0;
  QString path;
  QString effectText;
  // What the last cell's picture carries, for the caption bar.
  platform::TIOParams lastParams;
  while (cell < cells && state_.CurrentIndex < SlideCount()) {
    const QString line = state_.SlideList.at(state_.CurrentIndex);
    path = show::GetSlideField(line, show::kFieldPath);
    state_.RotationMarker = show::GetSlideField(line, show::kFieldRotation);
    effectText = show::GetSlideField(line, show::kFieldEffect);
    state_.SlideInterval = show::SlideIntervalFromField(show::GetSlideField(line, show::kFieldInterval));
    lastParams = {};

    if (platform::IsKnownFormat(path) && platform::IsFile(path)) {
      // A picture that cannot be read leaves its cell empty; so does a
      // cell too small to show any, which is not worth the load.
      if (grid->CellsHoldPictures() && cellView.IO().LoadFromFile(path, true)) {
        if (const int angle = show::MarkerAngle(state_.RotationMarker)) cellView.Proc().Rotate(angle);
        lastParams = cellView.IO().Params();
        const int col = static_cast<int>(cell % grid->cols);
        const int row = static_cast<int>(cell / grid->cols);
        platform::StretchDraw(canvas, show::GridPictureRect(*grid, col, row, cellView.PictureSize()),
                              cellView.Bitmap());
      }
    } else if (settings_.FolderMonitor) {
      // A watched folder lost the file: its line goes, and the line that
      // moves into its place takes this cell.
      state_.SlideList.removeAt(state_.CurrentIndex);
      continue;
    } else {
      setWindowTitle(QStringLiteral(" File ") + path + QStringLiteral(" is NOT FOUND"));
    }
    ++state_.CurrentIndex;
    ++cell;
  }
  // CurrentIndex stays on the last picture drawn, so Next starts the grid after.
  state_.CurrentIndex = std::max(0, state_.CurrentIndex - 1);
  first = std::min(first, state_.CurrentIndex);

  gridFirst_ = first;
  gridLast_ = state_.CurrentIndex;

  state_.SlideEffect = show::ChooseSlideEffect(effectText, settings_.Effect, state_.RotateInPlace,
                                               settings_.EnableTransition, [this] { return RandomEffect(); });
  setWindowTitle(
      title_ + QStringLiteral(" [%1-%2/%3] ").arg(first + 1).arg(state_.CurrentIndex + 1).arg(SlideCount()));
  if (!state_.RotateInPlace) SetCaptionText(path, lastParams);

  // The grid is made to the view's size: it fills the view at 100 %.
  ImageView1->SetBitmap(canvas);
  ImageView1->SetZoom(100.0);
  if (!state_.SkipTransitionOnce) RunTransition(state_.SlideEffect, settings_.Duration);
  ShowSlideClosingSteps();
}

void TFormMain::ShowSlideAgain() {
  if (settings_.ImagesPerSlide && state_.CurrentIndex == gridLast_ && gridFirst_ >= 0 &&
      gridFirst_ < SlideCount())
    state_.CurrentIndex = gridFirst_;
  ShowSlide();
}

void TFormMain::ShowSlideInNewSize() {
  if (!settings_.ImagesPerSlide) {
    // A single picture refits to any size by itself.
    ShowSlideAgain();
    return;
  }
  gridRedrawWithTransition_ = true;
  gridResizeTimer_->start();
}

void TFormMain::RedrawGridForViewSize() {
  const bool stale = gridRedrawWithTransition_ || (gridSize_.isValid() && gridSize_ != ImageView1->size());
  if (!settings_.ImagesPerSlide || state_.SlideList.isEmpty() || !stale) {
    gridRedrawWithTransition_ = false;
    return;
  }
  // A resize has already stopped the transition it met; one running now
  // started later and is left to finish.
  if (TransitionRunning()) {
    gridResizeTimer_->start();
    return;
  }
  const bool withTransition = gridRedrawWithTransition_;
  gridRedrawWithTransition_ = false;
  if (withTransition) {
    ShowSlideAgain();
    return;
  }
  // Dragging the window's edge should not replay the slide's effect. A
  // display that shows nothing leaves the flag as it was.
  const bool skipBefore = state_.SkipTransitionOnce;
  state_.SkipTransitionOnce = true;
  ShowSlideAgain();
  state_.SkipTransitionOnce = state_.SkipTransitionOnce && skipBefore;
}

}  // namespace lumivane::player
