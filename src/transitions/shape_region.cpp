/*
 * Gives each shape the width/height ratio it looks right at, fits a rectangle to that ratio, and
 * turns the shape into a region. IECreateShapeRegion flips the counter-clockwise angle to
 * clockwise and fits the rectangle to the ratio first. It then returns a plain ellipse or
 * rectangle where it can. Otherwise it fills a stack buffer from the outline generator and hands
 * the points to OutlineRegion, which unites the polygons between break markers. No state is kept
 * between calls.
 */
#include "transitions/shape_region.h"

#include <array>

#include "platform/raster/arith.h"
#include "platform/raster/geometry.h"
#include "transitions/shape_outline.h"

namespace lumivane::transitions {

using platform::raster::Point;
using platform::raster::Region;
using S = TIEShape;

// The default branch returns 0 both for shapes that fill any rectangle and for values outside the
// enumeration, so they count as having no ratio.
double IEShapePreferredAspectRatio(TIEShape Shape) {
  switch (Shape) {
    case S::iesQuarterEllipse:
    case S::iesEllipseSegment:
    case S::iesPentagon:
    case S::iesHexagon:
    case S::iesHeptagon:
    case S::iesOctagon:
    case S::iesCustomShape:
    case S::iesStar5:
    case S::iesStar6:
    case S::iesCustomStar:
    case S::iesArrowNW:
    case S::iesArrowNE:
    case S::iesArrowSW:
    case S::iesArrowSE:
    case S::iesShootingArrowNW:
    case S::iesShootingArrowNE:
    case S::iesShootingArrowSW:
    case S::iesShootingArrowSE:
    case S::iesLightningLeft:
    case S::iesLightningRight:
    case S::iesCross:
    case S::iesHeart:
    case S::iesBadge:
    case S::iesPinLeft:
    case S::iesPinRight:
    case S::iesMusic:
    case S::iesPower:
    case S::iesSun:
    case S::iesCog:
    case S::iesCog2:
    case S::iesCustomCog:
    case S::iesAsterisk:
    case S::iesCustomAsterisk:
    case S::iesClover:
    case S::iesFlower:
    case S::iesFlower2:
    case S::iesCustomFlower:
    case S::iesRadiance:
    case S::iesCustomRadiance:
    case S::iesCustomRadiance2:
    case S::iesSimpleArrowLeft:
    case S::iesSimpleArrowRight:
    case S::iesSimpleArrowUp:
    case S::iesSimpleArrowDown:
    case S::iesSimpleArrowNW:
    case S::iesSimpleArrowNE:
    case S::iesSimpleArrowSW:
    case S::iesSimpleArrowSE:
    case S::iesDinosaur:
    case S::iesPalmTree:
    case S::iesLink:
      return 1.0;
    case S::iesHalfEllipse:
    case S::iesMoon:
    case S::iesTag2Up:
    case S::iesTag2Down:
    case S::iesChevronLeft:
    case S::iesChevronRight:
      return 0.5;
    case S::iesSmile:
    case S::iesRainbow:
    case S::iesCandy:
    case S::iesHandPointLeft:
    case S::iesHandPointRight:
    case S::iesTag2Left:
    case S::iesTag2Right:
    case S::iesChevronUp:
    case S::iesChevronDown:
      return 2.0;
    case S::iesDoubleHeart:
    case S::iesBrooch:
      return 1.25;
    case S::iesCrown:
    case S::iesEnvelope:
      return 5.0 / 3;
    case S::iesMarker:
    case S::iesRainDrop:
      return 2.0 / 3;
    case S::iesFemale:
    case S::iesBalloon:
      return 0.45;
    case S::iesMale:
      return 0.375;
    case S::iesFlag:
      return 0.8;
    case S::iesPineTree:
      return 0.9;
    case S::iesGladiator:
      return 20.0 / 21;
    default:
      return 0;
  }
}

void IEApplyAspectRatioForShape(int& Left, int& Top, int& Width, int& Height, TIEShape Shape,
                                TIEBooleanEx MaintainAspect, int Angle) {
  const double preferred = IEShapePreferredAspectRatio(Shape);
  // With iebTrue the ratio is kept even when preferred is 0; with iebDefault only a nonzero
  // preferred ratio triggers the fit.
  const bool act = MaintainAspect == TIEBooleanEx::iebTrue ||
                   (MaintainAspect == TIEBooleanEx::iebDefault && preferred != 0);
  if (!act) return;
  double ratio = platform::raster::IECalcRotatedAR(preferred, Angle);
  // A zero ratio, as from a shape without one under iebTrue, falls back to a square.
  if (ratio == 0) ratio = 1.0;
  // The ratio becomes an image of that width against a height of 1000: for example 5/3 gives 1667
  // x 1000 and 0.45 gives 450 x 1000.
  const double image_width = double(platform::raster::Round((long double)ratio * 1000));
  platform::raster::AdjustImageRectWithinArea(image_width, 1000, Left, Top, Width, Height);
}

Region OutlineRegion(std::span<const Point> points) {
  Region result;
  size_t first = 0;
  // The loop runs one past the end so the final part is closed as if a break followed it.
  for (size_t i = 0; i <= points.size(); ++i) {
    if (i < points.size() && !platform::raster::IEIsPointArrayBreak(points[i])) continue;
    // Empty parts, from a leading marker or two markers in a row, make no polygon.
    if (i > first) {
      Region part = Region::Polygon(points.subspan(first, i - first));
      // An outline with no markers is moved in whole rather than united with the empty start
      // region. For example, A B C break D E F yields polygon ABC at i = 3 and DEF at i = 7, which
      // are then united.
      result = first == 0 && i == points.size() ? std::move(part) : result.Union(part);
    }
    first = i + 1;
  }
  return result;
}

Region IECreateShapeRegion(TIEShape Shape, int Left, int Top, int Width, int Height,
                           TIEBooleanEx MaintainAspect, int Angle) {
  // Counter-clockwise to clockwise, within 0 to 359.
  const int angle = platform::raster::IEFixAngle360(360 - platform::raster::IEFixAngle360(Angle));
  // The clockwise angle is passed on, so the fitted ratio is the turned one.
  IEApplyAspectRatioForShape(Left, Top, Width, Height, Shape, MaintainAspect, angle);
  if (Shape == S::iesEllipse) return Region::Ellipse(Left, Top, Left + Width, Top + Height);
  if (Shape == S::iesRectangle && angle % 90 == 0)
    return Region::FromRect(Left, Top, Left + Width, Top + Height);
  // One slot more than the largest outline, which the generator needs.
  std::array<Point, kMaxShapePoints + 1> points;
  int count = 0;
  // The image pack's own callers fit a turned outline back without keeping
  // its aspect; the effects only turn by multiples of 90, where it is moot.
  IEGenerateShapePoints(points, count, Shape, Left, Top, Width, Height, angle, false, 0, 1.0);
  return OutlineRegion(std::span<const Point>(points.data(), size_t(count)));
}

Region IECreateShapeRegion(TIEShape Shape, const platform::raster::Rect& Rect, TIEBooleanEx MaintainAspect,
                           int Angle) {
  // Width and height are right minus left and bottom minus top.
  return IECreateShapeRegion(Shape, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
                             MaintainAspect, Angle);
}

}  // namespace lumivane::transitions
