// The colours of the view and the bars, and the background picture.
#include <QApplication>
#include <QToolBar>

#include "platform/core/file_name.h"
#include "platform/core/vcl_color.h"
#include "platform/imageio/picture_loader.h"
#include "platform/imageview/image_view.h"
#include "player/bar_paint.h"
#include "player/main_window.h"

namespace lumivane::player {
namespace {

platform::TIEWallpaperStyle WallpaperStyleFor(int mode) {
  switch (mode) {
    case 1:
      return platform::iewoStretch;
    case 2:
      return platform::iewoNormal;
    default:
      return platform::iewoTile;
  }
}

}  // namespace

void TFormMain::ApplyBackground() {
  const QColor colour = platform::ToQColor(settings_.BackgroundColor);
  ImageView1->SetBackground(colour);
  ImageView1->SetGradientEndColor(platform::ToQColor(settings_.BackgroundColor2));
  PaintFlat(TBToolbar1, colour);
  PaintFlat(TBToolWindow1, colour);
  // The window's own colour is what the docks show around the bars.
  PaintFlat(this, colour);

  QImage picture;
  if (settings_.BackgroundImage) {
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    ImageView1->SetBackground(buttonFace);
    PaintFlat(TBToolbar1, buttonFace);
    PaintFlat(TBToolWindow1, buttonFace);
    // A file that is missing or does not decode leaves the plain colours.
    if (platform::IsFile(settings_.BackgroundImageFile)) {
      platform::LoadOptions options;
      options.tryContentDetection = true;
      options.background = buttonFace;
      picture = platform::LoadPicture(settings_.BackgroundImageFile, options).image;
    }
    ImageView1->SetWallpaperStyle(WallpaperStyleFor(settings_.BackgroundImageMode));
  }
  ImageView1->SetWallpaper(picture);
  TBBackground1 = picture;
  SetDockBackground(this, {TBToolbar1, TBToolWindow1}, picture);
}

}  // namespace lumivane::player
