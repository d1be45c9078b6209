#pragma once

// Limits shared by the metafile players. Outside files give coordinates of
// any size once mapped, so every conversion to integers saturates; and a
// small file can ask for endless drawing, so each picture has a budget of
// work, charged by what each record really costs.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <cmath>

namespace lumivane::platform::helper {

// Far beyond any canvas, with room left for sums and differences of two.
inline constexpr int kSaturatedLimit = 1 << 29;

// The nearest integer, held within +-kSaturatedLimit; NaN gives 0.
inline int SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= kSaturatedLimit) return kSaturatedLimit;
  if (v <= -kSaturatedLimit) return -kSaturatedLimit;
  return int(std::lround(v));
}

inline QPoint SaturatedPoint(const QPointF& p) { return {SaturatedInt(p.x()), SaturatedInt(p.y())}; }

// As QRectF::toRect(), whose int conversions overflow on huge values.
inline QRect SaturatedRect(const QRectF& r) {
  const int left = SaturatedInt(r.left()), top = SaturatedInt(r.top());
  return {QPoint(left, top),
          QPoint(SaturatedInt(r.left() + r.width()) - 1, SaturatedInt(r.top() + r.height()) - 1)};
}

// The work one picture may cost, in units of about one destination pixel
// filled. Records charge what they cost before they draw; once the budget
// is spent the picture fails with DrawBudget::Error().
class DrawBudget {
 public:
  explicit DrawBudget(double units) : left_(units) {}
  // Charges `units` (NaN and negatives count as nothing). False once the
  // budget is spent, and from then on.
  bool Spend(double units) {
    if (units > 0) left_ -= units;
    return left_ >= 0;
  }
  bool Exhausted() const { return left_ < 0; }
  static QString Error() { return QStringLiteral("the drawing is too costly to show"); }

 private:
  double left_;
};

}  // namespace lumivane::platform::helper
