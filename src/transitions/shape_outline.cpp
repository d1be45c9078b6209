#include "transitions/shape_outline.h"

#include <cmath>

#include "platform/raster/arith.h"
#include "platform/raster/ie_exception.h"
#include "transitions/shape_builder.h"

namespace lumivane::transitions {

using platform::raster::EIEException;
using platform::raster::kPointBreak;
using platform::raster::kPointBreakKeep;
using platform::raster::RoundInt;

namespace {

bool IsMarkerValue(double v) { return v == kPointBreak || v == kPointBreakKeep; }

// The name plate's negative coordinates measure from the nearer edge in
// units of the shorter side, so its corner tabs keep their size however the
// plate is stretched.
double NamePlateCoordinate(double v, int along, int across) {
  const double a = std::fabs(v);
  if (v >= 0 || along <= across) return a;
  const long double r = (long double)across / along;
  if (v >= -0.5) return double(a * r);
  return double(1 - (1 - a) * r);
}

}  // namespace

void IEGenerateShapePoints(std::span<Point> Points, int& PointCount, TIEShape Shape, int Left, int Top,
                           int Width, int Height, int Angle, bool KeepAspect, int ShapeModifier,
                           double AspectRatio, int CurveQuality) {
  if (int(Shape) > kShapeCount - 1) throw EIEException(QStringLiteral("Unexpected Shape:%1").arg(int(Shape)));
  // A zero height has no ratio of its own; the round parts then stay as drawn.
  if (AspectRatio == 1.0) AspectRatio = Height != 0 ? double((long double)Width / Height) : 1.0;
  ShapeBuilder b(CurveQuality, AspectRatio);
  b.flip_x = Angle == 180 || Angle == 270;
  b.flip_y = Angle == 90 || Angle == 180;
  b.swap = Angle == 90 || Angle == 270;
  BuildShapeOutline(Shape, b, ShapeModifier);

  // The bolts are drawn inside a centred square.
  if ((Shape == TIEShape::iesLightningLeft || Shape == TIEShape::iesLightningRight) && Width > Height) {
    Left += (Width - Height) / 2;
    Width = Height;
  }
  const int Wm = Width - 1, Hm = Height - 1;
  const std::vector<DPoint>& unit = b.points();
  const int count = int(unit.size());
  if (count > int(Points.size())) {
    throw EIEException(QStringLiteral("Too many points to generate shape array (%1)").arg(count));
  }
  for (int i = 0; i < count; ++i) {
    DPoint u = unit[size_t(i)];
    // Markers are told apart before any flip, which would make them ordinary
    // far-away points.
    if (IsMarkerValue(u.x) && IsMarkerValue(u.y)) {
      const bool keep = u.x == kPointBreakKeep && u.y == kPointBreakKeep;
      Points[size_t(i)] = keep ? Point{kPointBreakKeep, kPointBreakKeep} : Point{kPointBreak, kPointBreak};
      continue;
    }
    if (Shape == TIEShape::iesNamePlate) {
      u.x = NamePlateCoordinate(u.x, Wm, Hm);
      u.y = NamePlateCoordinate(u.y, Hm, Wm);
    }
    if (b.flip_x) u.x = 1 - u.x;
    if (b.flip_y) u.y = 1 - u.y;
    const long double across = (long double)Wm - 1, down = (long double)Hm - 1;
    Points[size_t(i)] = b.swap ? Point{Left + RoundInt(across * u.y), Top + RoundInt(down * u.x)}
                               : Point{Left + RoundInt(across * u.x), Top + RoundInt(down * u.y)};
  }
  const std::span<Point> out = Points.first(size_t(count));
  platform::raster::IEScalePoints(out, Left, Top, Left + Wm, Top + Hm, false);
  if (Angle % 90 != 0) {
    platform::raster::IERotatePoints(out, Angle, Point{Left + Wm / 2, Top + Hm / 2});
    platform::raster::IEScalePoints(out, Left, Top, Left + Wm, Top + Hm, KeepAspect);
  }
  PointCount = count;
}

}  // namespace lumivane::transitions
