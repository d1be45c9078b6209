/*
 * A scrolling, zooming picture widget that owns its loader and processor. The picture it holds may
 * be a reduced decode of a larger file; fullSize_ keeps the full-resolution size, and Source
 * remembers how to decode the file again. Changes to the picture end in PictureChanged, which
 * raises generation_ and relays out: auto zoom, then resolution, then scroll bars, then repaint.
 * Transition frames from PaintFrame are painted instead of the view until the content changes
 * outside a paint lock.
 */
#include "platform/imageview/image_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "platform/imageview/image_io.h"
#include "platform/imageview/image_proc.h"
#include "platform/imageview/view_geometry.h"

namespace lumivane::platform {

// How the picture on show was loaded, to load it again at a higher resolution.
struct TImageView::Source {
  QString path;
  // Stored without minimumScale; EnsureResolution sets a fixed one for each reload.
  LoadOptions options;
  int quarterTurns = 0;  // counter-clockwise turns made since loading
};

namespace {

// Zoom is a percentage, so it ranges from 0.01 to 100000 percent.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 100000.0;

bool IsSpecialKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

TImageView::TImageView(QWidget* parent)
    : QWidget(parent),
      io_(std::make_unique<TImageIO>(*this)),
      proc_(std::make_unique<TImageProc>(*this)),
      hBar_(new QScrollBar(Qt::Horizontal, this)),
      vBar_(new QScrollBar(Qt::Vertical, this)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hBar_->hide();
  vBar_->hide();
  // syncingBars_ stops the setValue calls in SyncScrollBars from feeding back into
  // SetScrollPosition.
  connect(hBar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!syncingBars_) SetScrollPosition({v, scroll_.y()});
  });
  connect(vBar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!syncingBars_) SetScrollPosition({scroll_.x(), v});
  });
}

TImageView::~TImageView() = default;

TImageIO& TImageView::IO() { return *io_; }
TImageProc& TImageView::Proc() { return *proc_; }

// The generation is raised so that a painter keyed on it does not take the picture changed through
// this reference for the one painted before.
QImage& TImageView::IEBitmap() {
  // Whoever draws on the picture makes what is held the whole picture.
  source_.reset();
  ++generation_;
  return picture_;
}

// With source_ gone, Update sets fullSize_ to the new picture's size.
void TImageView::SetBitmap(const QImage& picture) {
  picture_ = picture;
  source_.reset();
  Update();
}

// Fills in place and keeps the size; fullSize_ becomes the picture's size because source_ is
// dropped.
void TImageView::Clear() {
  if (!IsEmpty()) picture_.fill(background_.rgb());
  source_.reset();
  Update();
}

// Unlike Update, this empties fullSize_ and emits Blanked before the relayout.
void TImageView::Blank() {
  picture_ = QImage();
  fullSize_ = {};
  source_.reset();
  DropFrame();
  emit Blanked();
  PictureChanged();
}

void TImageView::SetLoadedPicture(const LoadedPicture& picture, const QString& path,
                                  const LoadOptions& options) {
  picture_ = picture.image;
  fullSize_ = picture.fullSize;
  source_.reset();
  // Only a reduced decode keeps a source. Its minimumScale is cleared because the loader's version
  // calls back into this view.
  if (picture.image.size() != picture.fullSize) {
    source_ = std::make_unique<Source>();
    source_->path = path;
    source_->options = options;
    source_->options.minimumScale = nullptr;
  }
  PictureChanged();
}

void TImageView::SetTurnedPicture(const QImage& turned, int quarterTurns) {
  picture_ = turned;
  // An odd turn swaps the full width and height, so a 4000x3000 full size held as 1000x750 becomes
  // 3000x4000 after one quarter turn.
  if (quarterTurns % 2 != 0) fullSize_.transpose();
  // & 3 keeps the count in 0..3, negative turns included, e.g. 0 + -1 gives 3.
  if (source_) source_->quarterTurns = (source_->quarterTurns + quarterTurns) & 3;
  if (!source_) fullSize_ = picture_.size();
  PictureChanged();
}

void TImageView::Update() {
  // A picture set from outside is brought to RGB32, the format the view works in.
  if (!picture_.isNull() && picture_.format() != QImage::Format_RGB32)
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
  if (!source_) fullSize_ = IsEmpty() ? QSize() : picture_.size();
  DropFrame();
  PictureChanged();
}

void TImageView::PictureChanged() {
  ++generation_;
  Relayout();
}

QSize TImageView::ClientSize() const { return size(); }

QSize TImageView::Displayed() const { return DisplaySize(fullSize_, zoom_); }

QRect TImageView::Viewport() const {
  QSize s = ClientSize();
  if (hBar_->isVisibleTo(this)) s.rheight() -= hBar_->height();
  if (vBar_->isVisibleTo(this)) s.rwidth() -= vBar_->width();
  // expandedTo keeps the viewport from taking a negative size when the bars are larger than a tiny
  // widget.
  return {QPoint(0, 0), s.expandedTo(QSize(0, 0))};
}

QRect TImageView::PictureRect() const {
  if (IsEmpty()) return {};
  return platform::PictureRect(Displayed(), Viewport().size(), scroll_);
}

void TImageView::Relayout() {
  if (autoShrink_ || autoStretch_) {
    // Auto zoom runs only with shrink or stretch on; otherwise zoom_ stays as set.
    const double z = AutoZoom(fullSize_, ClientSize(), autoShrink_, autoStretch_, zoom_);
    if (z != zoom_) {
      zoom_ = z;
      emit ZoomChanged(zoom_);
    }
  }
  EnsureResolution();
  SyncScrollBars();
  ContentChanged();
}

// Returns the scale in (0, 1] that a decode must reach for the current view, where 1.0 means full
// resolution. It is 1.0 for an empty size, a view never shown nor resized, or an empty client
// area. For example, if AutoZoom gives 25 for the picture and 18.75 for it turned, 0.25 is kept.
double TImageView::NeededScale(QSize fullSize) const {
  if (fullSize.isEmpty()) return 1.0;
  if (!isVisible() && !testAttribute(Qt::WA_Resized)) return 1.0;
  const QSize area = ClientSize();
  if (area.isEmpty()) return 1.0;
  auto need = [&](QSize s) { return AutoZoom(s, area, autoShrink_, autoStretch_, zoom_) / 100.0; };
  double n = need(fullSize);
  // A picture fitted to the view may be turned a quarter next.
  if (autoShrink_ || autoStretch_) n = std::max(n, need(fullSize.transposed()));
  return std::min(1.0, n);
}

void TImageView::EnsureResolution() {
  if (!source_ || IsEmpty() || fullSize_.isEmpty()) return;
  // held is the fraction of the full width kept. shown is capped at 1, because beyond full
  // resolution no reload helps. The tolerance stops rounding from causing a reload, e.g. 1000/4000
  // = 0.25 at zoom 25 returns here.
  const double held = double(picture_.width()) / fullSize_.width();
  const double shown = std::min(1.0, zoom_ / 100.0);
  if (shown <= held * 1.0001) return;
  // source_ is moved out before the reload. On any early return it stays empty, so no further
  // reload is tried for this picture.
  std::unique_ptr<Source> source = std::move(source_);
  LoadOptions options = source->options;
  options.minimumScale = [shown](QSize) { return shown; };
  const LoadedPicture again = LoadPicture(source->path, options);
  // A file gone or changed since keeps the picture held, enlarged on screen.
  if (!again.ok() || (source->quarterTurns % 2 ? again.fullSize.transposed() : again.fullSize) != fullSize_)
    return;
  // The new decode comes back upright, so the turns made since loading are replayed on it.
  picture_ = TurnQuarters(again.image, source->quarterTurns);
  ++generation_;
  // A result that is still reduced keeps the source for a later zoom-in.
  if (again.image.size() != again.fullSize) source_ = std::move(source);
}

void TImageView::SyncScrollBars() {
  const QSize display = IsEmpty() ? QSize() : Displayed();
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const ScrollNeed need = scrollBarsAllowed_ ? NeededScrollBars(display, ClientSize(), extent) : ScrollNeed{};
  syncingBars_ = true;
  hBar_->setVisible(need.horizontal);
  vBar_->setVisible(need.vertical);
  const QSize client = ClientSize();
  // The bars lie along the bottom and right edges. When both show, each is shortened by the
  // other's extent so they do not overlap in the corner.
  hBar_->setGeometry(0, client.height() - extent, client.width() - (need.vertical ? extent : 0), extent);
  vBar_->setGeometry(client.width() - extent, 0, extent, client.height() - (need.horizontal ? extent : 0));
  const QSize viewport = Viewport().size();
  // The scroll position is clamped only after bar visibility is settled, because the viewport size
  // depends on it.
  scroll_ = ClampScroll(scroll_, display, viewport);
  // The range is the overflow, e.g. a picture shown 1200 wide in an 800-wide viewport gives
  // 0..400.
  hBar_->setRange(0, std::max(0, display.width() - viewport.width()));
  hBar_->setPageStep(std::max(1, viewport.width()));
  hBar_->setValue(scroll_.x());
  vBar_->setRange(0, std::max(0, display.height() - viewport.height()));
  vBar_->setPageStep(std::max(1, viewport.height()));
  vBar_->setValue(scroll_.y());
  syncingBars_ = false;
}

void TImageView::SetZoom(double percent) {
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (!IsEmpty()) {
    // Keep the point at the centre of the viewport where it is.
    const QSize viewport = Viewport().size();
    const QSize before = Displayed();
    const QRect r = platform::PictureRect(before, viewport, scroll_);
    // fx and fy are the fractions of the displayed picture under the viewport centre. E.g. a
    // centre at 400, with the picture at x=-200 and 1600 wide, gives 0.375; at double size (3200)
    // the scroll then becomes 0.375*3200-400 = 800.
    const double fx = (viewport.width() / 2.0 - r.x()) / before.width();
    const double fy = (viewport.height() / 2.0 - r.y()) / before.height();
    const QSize after = DisplaySize(fullSize_, percent);
    scroll_ = QPoint(int(std::lround(fx * after.width() - viewport.width() / 2.0)),
                     int(std::lround(fy * after.height() - viewport.height() / 2.0)));
  }
  zoom_ = percent;
  // Runs before SyncScrollBars so the bars reflect the new zoom.
  EnsureResolution();
  SyncScrollBars();
  ContentChanged();
  emit ZoomChanged(zoom_);
}

void TImageView::Fit() { SetZoom(FitZoom(fullSize_, ClientSize())); }

void TImageView::SetAutoShrink(bool on) {
  autoShrink_ = on;
  Relayout();
}

void TImageView::SetAutoStretch(bool on) {
  autoStretch_ = on;
  Relayout();
}

void TImageView::SetZoomFilter(TResampleFilter filter) {
  filter_ = filter;
  ContentChanged();
}

void TImageView::SetBackground(const QColor& colour) {
  background_ = colour;
  ContentChanged();
}

void TImageView::SetGradientEndColor(const QColor& colour) {
  gradientEnd_ = colour;
  ContentChanged();
}

void TImageView::SetBackgroundStyle(TIEBackgroundStyle style) {
  backgroundStyle_ = style;
  ContentChanged();
}

void TImageView::SetWallpaper(const QImage& picture) {
  wallpaper_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  ContentChanged();
}

void TImageView::SetWallpaperStyle(TIEWallpaperStyle style) {
  wallpaperStyle_ = style;
  ContentChanged();
}

void TImageView::SetScrollBarsAllowed(bool allowed) {
  scrollBarsAllowed_ = allowed;
  SyncScrollBars();
  ContentChanged();
}

void TImageView::SetScrollPosition(QPoint position) {
  scroll_ = ClampScroll(position, IsEmpty() ? QSize() : Displayed(), Viewport().size());
  SyncScrollBars();
  ContentChanged();
}

// Never drops below zero when unlocks outnumber locks.
void TImageView::NPUnlockPaint() {
  if (paintLock_ > 0) --paintLock_;
}

void TImageView::PaintFrame(const QImage& frame) {
  frame_ = frame;
  showFrame_ = true;
  update();
}

void TImageView::DropFrame() {
  showFrame_ = false;
  frame_ = QImage();
}

void TImageView::ContentChanged() {
  // While a transition holds the paint lock its frames stay; otherwise the
  // view's own content replaces a frame left on screen.
  if (!PaintLocked()) DropFrame();
  update();
}

void TImageView::PaintView(QPainter& painter) const {
  ViewScene scene;
  scene.client = ClientSize();
  scene.background = background_;
  scene.gradientEnd = gradientEnd_;
  scene.backgroundStyle = backgroundStyle_;
  scene.wallpaper = &wallpaper_;
  scene.wallpaperStyle = wallpaperStyle_;
  scene.picture = IsEmpty() ? nullptr : &picture_;
  scene.pictureGeneration = generation_;
  scene.viewport = Viewport();
  scene.pictureRect = PictureRect();
  scene.filter = filter_;
  painter_.Paint(painter, scene);
}

QImage TImageView::RenderView() const {
  if (ClientSize().isEmpty()) return {};
  QImage image(ClientSize(), QImage::Format_RGB32);
  QPainter painter(&image);
  PaintView(painter);
  return image;
}

void TImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // While shown, a transition frame drawn at the top-left replaces the whole view.
  if (showFrame_ && !frame_.isNull())
    painter.drawImage(0, 0, frame_);
  else
    PaintView(painter);
}

void TImageView::resizeEvent(QResizeEvent*) {
  // A frame sized for the old client size is dropped.
  DropFrame();
  emit Resized();
  Relayout();
}

void TImageView::keyPressEvent(QKeyEvent* event) {
  emit KeyDown(event->key(), event->modifiers());
  if (IsSpecialKey(event->key())) emit SpecialKey(event->key(), event->modifiers());
  // Every key is accepted, so none propagates to the parent.
  event->accept();
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  pressPos_ = lastDrag_ = event->position().toPoint();
  moved_ = false;
  const QSize display = IsEmpty() ? QSize() : Displayed();
  const QSize viewport = Viewport().size();
  // Dragging starts only when the picture overflows the viewport on some side.
  dragging_ = event->button() == Qt::LeftButton && interaction_ != MouseInteraction::None &&
              (display.width() > viewport.width() || display.height() > viewport.height());
  QWidget::mousePressEvent(event);
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit MouseMoved(pos.x(), pos.y());
  // A move of more than 3 pixels from the press counts as a drag, which suppresses the click zoom
  // on release.
  if ((pos - pressPos_).manhattanLength() > 3) moved_ = true;
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    // Moving the mouse right scrolls left, so the picture follows the mouse.
    SetScrollPosition(scroll_ - (pos - lastDrag_));
    lastDrag_ = pos;
  }
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  if (interaction_ == MouseInteraction::ZoomScroll && !moved_ && !IsEmpty()) {
    // Each click zooms by the square root of 2, so two left clicks double the zoom and a right
    // click undoes one.
    if (event->button() == Qt::LeftButton) SetZoom(zoom_ * M_SQRT2);
    if (event->button() == Qt::RightButton) SetZoom(zoom_ / M_SQRT2);
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace lumivane::platform
