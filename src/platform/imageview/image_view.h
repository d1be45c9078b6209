#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/imageio/picture_loader.h"
#include "platform/imageio/resample.h"
#include "platform/imageview/view_painter.h"

class QScrollBar;

namespace lumivane::platform {

class TImageIO;
class TImageProc;

// What the mouse does over the view.
enum class MouseInteraction {
  None = 0,
  Scroll = 1,      // drag with the left button when the picture is larger than the view
  ZoomScroll = 3,  // also: left click zooms in, right click zooms out
};

// A picture view: one 32-bit RGB picture (no alpha) shown at a zoom over a
// plain or gradient background with an optional wallpaper, scrollable when
// larger than the view. It carries its loader (IO) and processor (Proc).
// It works unshown: temporary views load, turn and hand out pictures.
//
// Zoom is in percent of the picture's full resolution. A JPEG may be held
// decoded at less than full resolution when that covers what is shown (see
// TImageIO); zooming or resizing past it reloads the file at the resolution
// needed, with the quarter turns made since. PictureSize() is always the
// full-resolution size; Bitmap() is what is held.
//
// Painting: PaintView() renders exactly what the view shows (background,
// wallpaper, picture at its zoom and scroll position); paintEvent uses it,
// so a captured frame equals the screen. For transitions: LockPaint() and
// NPUnlockPaint() nest; PaintFrame() shows a finished frame at the origin,
// which paint events keep showing until Update() (also after the unlock).
class TImageView : public QWidget {
  Q_OBJECT

 public:
  explicit TImageView(QWidget* parent = nullptr);
  ~TImageView() override;

  TImageIO& IO();
  TImageProc& Proc();

  // The picture.
  const QImage& Bitmap() const { return picture_; }
  // Direct access for drawing on the picture (or replacing it, e.g. with a
  // new QImage of another size). The picture becomes its own full
  // resolution. Call Update() after drawing.
  QImage& IEBitmap();
  // Replaces the picture (converted to opaque 32-bit RGB) and shows it.
  void SetBitmap(const QImage& picture);
  // The picture's full-resolution size.
  QSize PictureSize() const { return fullSize_; }
  // True when there is no picture (0 x 0).
  bool IsEmpty() const { return picture_.isNull() || picture_.width() == 0 || picture_.height() == 0; }
  // Fills the picture with the background colour, keeping its size.
  void Clear();
  // Drops the picture: the view shows only its background. Emits Blanked().
  void Blank();

  // Zoom in percent of the full resolution. SetZoom keeps the point at the
  // centre of the view where it is. Values are kept within 0.01..100000.
  double Zoom() const { return zoom_; }
  void SetZoom(double percent);
  // Zooms so the whole picture fits the view.
  void Fit();
  // When set, every picture change and resize fits a picture larger than the
  // view (AutoShrink) or smaller on both sides (AutoStretch); a picture that
  // neither applies to is shown at 100 %.
  bool AutoShrink() const { return autoShrink_; }
  void SetAutoShrink(bool on);
  bool AutoStretch() const { return autoStretch_; }
  void SetAutoStretch(bool on);
  TResampleFilter ZoomFilter() const { return filter_; }
  void SetZoomFilter(TResampleFilter filter);

  // Background and wallpaper.
  QColor Background() const { return background_; }
  void SetBackground(const QColor& colour);
  QColor GradientEndColor() const { return gradientEnd_; }
  void SetGradientEndColor(const QColor& colour);
  TIEBackgroundStyle BackgroundStyle() const { return backgroundStyle_; }
  void SetBackgroundStyle(TIEBackgroundStyle style);
  const QImage& Wallpaper() const { return wallpaper_; }
  void SetWallpaper(const QImage& picture);  // a null image: no wallpaper
  TIEWallpaperStyle WallpaperStyle() const { return wallpaperStyle_; }
  void SetWallpaperStyle(TIEWallpaperStyle style);

  // Scrolling: bars (when allowed) and dragging only when the picture is
  // larger than the view.
  bool ScrollBarsAllowed() const { return scrollBarsAllowed_; }
  void SetScrollBarsAllowed(bool allowed);
  MouseInteraction Interaction() const { return interaction_; }
  void SetInteraction(MouseInteraction interaction) { interaction_ = interaction; }
  // The top-left of the visible part, in displayed-picture pixels.
  QPoint ScrollPosition() const { return scroll_; }
  void SetScrollPosition(QPoint position);
  // Where the picture is drawn, in view coordinates.
  QRect PictureRect() const;

  // Painting.
  // Repaints after the picture changed (and drops a transition frame).
  void Update();
  void LockPaint() { ++paintLock_; }
  // Unlocks without repainting: the last frame given stays until Update().
  void NPUnlockPaint();
  bool PaintLocked() const { return paintLock_ > 0; }
  // Shows `frame` at the view's origin and keeps it on screen until Update().
  void PaintFrame(const QImage& frame);
  // Exactly what the view shows, at client size, without any frame given to
  // PaintFrame; the painter's device must be at least the client size.
  void PaintView(QPainter& painter) const;
  // The same as a picture of the client size; null when the view has no area.
  QImage RenderView() const;

  // For the loader: the smallest scale of the full resolution that still
  // covers what the view shows of a picture of `fullSize`, also after a
  // quarter turn; 1 when the view has no size of its own yet (never shown
  // nor resized), so unsized temporary views get the full picture.
  double NeededScale(QSize fullSize) const;
  // For the loader: shows a decoded picture. `source` (path and options) lets
  // the view reload it at a higher resolution later; empty when not needed.
  void SetLoadedPicture(const LoadedPicture& picture, const QString& path, const LoadOptions& options);
  // For the processor: the picture was turned by `quarterTurns` (counter-
  // clockwise) into `turned`.
  void SetTurnedPicture(const QImage& turned, int quarterTurns);

 signals:
  // Every key pressed while the view has the focus.
  void KeyDown(int key, Qt::KeyboardModifiers modifiers);
  // Keys a view would use for itself (arrows, Page Up/Down, Home, End),
  // after KeyDown.
  void SpecialKey(int key, Qt::KeyboardModifiers modifiers);
  // The mouse moved over the view (view coordinates), buttons or not.
  void MouseMoved(int x, int y);
  // The view's size changed; a running transition must stop.
  void Resized();
  // The picture was blanked; a running transition must stop.
  void Blanked();
  void ZoomChanged(double percent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Source;
  void PictureChanged();
  void Relayout();
  void EnsureResolution();
  void DropFrame();
  void ContentChanged();
  QSize ClientSize() const;
  QRect Viewport() const;
  QSize Displayed() const;
  void SyncScrollBars();

  std::unique_ptr<TImageIO> io_;
  std::unique_ptr<TImageProc> proc_;
  QImage picture_;
  QSize fullSize_;
  quint64 generation_ = 1;
  std::unique_ptr<Source> source_;  // how to reload the picture at a higher resolution
  double zoom_ = 100.0;
  bool autoShrink_ = false;
  bool autoStretch_ = false;
  TResampleFilter filter_ = rfNone;
  QColor background_ = Qt::black;
  QColor gradientEnd_ = Qt::black;
  TIEBackgroundStyle backgroundStyle_ = iebsSolid;
  QImage wallpaper_;
  TIEWallpaperStyle wallpaperStyle_ = iewoTile;
  bool scrollBarsAllowed_ = true;
  MouseInteraction interaction_ = MouseInteraction::Scroll;
  QPoint scroll_;
  QScrollBar* hBar_ = nullptr;
  QScrollBar* vBar_ = nullptr;
  int paintLock_ = 0;
  QImage frame_;
  bool showFrame_ = false;
  bool syncingBars_ = false;
  QPoint pressPos_;
  QPoint lastDrag_;
  bool dragging_ = false;
  bool moved_ = false;
  ViewPainter painter_;
};

}  // namespace lumivane::platform
