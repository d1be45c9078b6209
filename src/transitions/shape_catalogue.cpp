// The unit outlines of all 119 shapes: point tables, curved tables, the
// families (arcs, radial shapes, toothed shapes) and the shapes with builders
// of their own. The ten shapes the transition effects draw are given point
// for point; the others are drawn to be recognisable and to keep their
// declared point counts exactly.
#include <array>

#include "platform/raster/geometry.h"
#include "platform/raster/ie_exception.h"
#include "transitions/shape_builder.h"

namespace lumivane::transitions {

using platform::raster::OffsetPoint;
using CP = ShapeBuilder::CurvedPoint;
using S = TIEShape;

namespace {

// A break marker: the parts on either side are separate polygons.
constexpr double kKeep = platform::raster::kPointBreakKeep;
constexpr double kBreak = platform::raster::kPointBreak;

// ---- Point tables ----

constexpr DPoint kStar5[] = {{0.5, 0.0},  {0.62, 0.38}, {1.0, 0.38}, {0.7, 0.62},  {0.81, 1.0}, {0.5, 0.77},
                             {0.19, 1.0}, {0.31, 0.62}, {0.0, 0.38}, {0.39, 0.38}, {0.5, 0.0}};
constexpr DPoint kStar6[] = {{0.5, 0.0},    {0.625, 0.25}, {0.9, 0.25},   {0.75, 0.5}, {0.9, 0.75},
                             {0.625, 0.75}, {0.5, 1.0},    {0.375, 0.75}, {0.1, 0.75}, {0.25, 0.5},
                             {0.1, 0.25},   {0.375, 0.25}, {0.5, 0.0}};
constexpr DPoint kLightning[] = {{1.0, 0.19},  {0.61, 0.01}, {0.41, 0.29}, {0.49, 0.31},
                                 {0.23, 0.55}, {0.33, 0.6},  {0.0, 1.0},   {0.51, 0.69},
                                 {0.46, 0.65}, {0.78, 0.45}, {0.66, 0.39}, {1.0, 0.19}};
// Not closed on itself: the last point lies a hundredth below the first.
constexpr DPoint kExplosion[] = {{0.33, 0.0},  {0.5, 0.26},  {0.62, 0.11}, {0.67, 0.28}, {0.99, 0.1},
                                 {0.78, 0.35}, {1.0, 0.39},  {0.84, 0.54}, {0.99, 0.66}, {0.75, 0.64},
                                 {0.78, 0.81}, {0.65, 0.71}, {0.61, 1.0},  {0.51, 0.69}, {0.38, 0.89},
                                 {0.35, 0.66}, {0.17, 0.83}, {0.22, 0.59}, {0.0, 0.61},  {0.19, 0.48},
                                 {0.04, 0.37}, {0.22, 0.34}, {0.16, 0.2},  {0.35, 0.25}, {0.33, 0.01}};
constexpr DPoint kCross[] = {{0.33, 0.0},  {0.67, 0.0},  {0.67, 0.33}, {1.0, 0.33},  {1.0, 0.67},
                             {0.67, 0.67}, {0.67, 1.0},  {0.33, 1.0},  {0.33, 0.67}, {0.0, 0.67},
                             {0.0, 0.33},  {0.33, 0.33}, {0.33, 0.0}};

constexpr DPoint kRectangle[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
constexpr DPoint kTriangle[] = {{0.5, 0}, {1, 1}, {0, 1}, {0.5, 0}};
constexpr DPoint kCorner[] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}};
constexpr DPoint kDiamond[] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}};
constexpr DPoint kArrowUp[] = {{0.33, 1}, {0.33, 0.4}, {0, 0.4}, {0.5, 0}, {1, 0.4}, {0.67, 0.4}, {0.67, 1}};
constexpr DPoint kFatArrowUp[] = {{0.16, 1}, {0.16, 0.4}, {0, 0.4}, {0.5, 0},
                                  {1, 0.4},  {0.84, 0.4}, {0.84, 1}};
constexpr DPoint kArrowUpDown[] = {{0.5, 0}, {0, 0.3}, {0.33, 0.3}, {0.33, 0.7}, {0, 0.7},
                                   {0.5, 1}, {1, 0.7}, {0.67, 0.7}, {0.67, 0.3}, {1, 0.3}};
constexpr DPoint kArrowNW[] = {{0, 0},   {0.4, 0},   {0.3, 0.1}, {1, 0.8},
                               {0.8, 1}, {0.1, 0.3}, {0, 0.4},   {0, 0}};
// From the feathered tail near the bottom-right corner up the lower side of
// the shaft, round the head at the corner (0, 0), down the other side and
// through the nock back to the start.
constexpr DPoint kShootingArrowNW[] = {
    {0.85, 1},   {0.8, 0.95}, {0.8, 0.85}, {0.75, 0.9},  {0.7, 0.85}, {0.7, 0.75}, {0.65, 0.8}, {0.6, 0.75},
    {0.6, 0.65}, {0.15, 0.2}, {0.15, 0.3}, {0, 0.15},    {0, 0},      {0.15, 0},   {0.3, 0.15}, {0.2, 0.15},
    {0.65, 0.6}, {0.75, 0.6}, {0.8, 0.65}, {0.75, 0.7},  {0.85, 0.7}, {0.9, 0.75}, {0.85, 0.8}, {0.95, 0.8},
    {1, 0.85},   {0.95, 0.9}, {1, 0.95},   {0.95, 0.95}, {0.95, 1},   {0.9, 0.95}, {0.85, 1}};
constexpr DPoint kBadge[] = {{0.25, 0}, {0.75, 0}, {1, 0.25}, {0.5, 1}, {0, 0.25}, {0.25, 0}};
// Each side bows inward at two places, 0.125 deep.
constexpr DPoint kShield[] = {{0, 0},   {0.25, 0.125}, {0.5, 0}, {0.75, 0.125}, {1, 0},   {0.875, 0.25},
                              {1, 0.5}, {0.875, 0.75}, {1, 1},   {0.75, 0.875}, {0.5, 1}, {0.25, 0.875},
                              {0, 1},   {0.125, 0.75}, {0, 0.5}, {0.125, 0.25}};
// Negative coordinates measure from an edge in units of the other side (see
// the name plate rule of the frame), so the corner tabs keep their size.
constexpr DPoint kNamePlate[] = {{0, 0}, {-0.24, 0}, {-0.24, -0.12}, {-0.76, -0.12}, {-0.76, 0},  // top
                                 {1, 0}, {1, -0.24}, {-0.88, -0.24}, {-0.88, -0.76}, {1, -0.76},  // right
                                 {1, 1}, {-0.76, 1}, {-0.76, -0.88}, {-0.24, -0.88}, {-0.24, 1},  // bottom
                                 {0, 1}, {0, -0.76}, {-0.12, -0.76}, {-0.12, -0.24}, {0, -0.24},  // left
                                 {0, 0}};
constexpr DPoint kTagUp[] = {{0.5, 0}, {1, 0.2}, {1, 1}, {0, 1}, {0, 0.2}, {0.5, 0}};
constexpr DPoint kEnvelope[] = {{0, 0},     {0, 1}, {1, 1},     {1, 0},       {0, 0},
                                {0.5, 0.6}, {1, 0}, {1, 0.005}, {0.5, 0.605}, {0, 0.005}};
constexpr DPoint kChevronUp[] = {{0.5, 0},      {1, 0.77617}, {0.900115, 1}, {0.5, 0.4020908725371934},
                                 {0.099885, 1}, {0, 0.77617}};
constexpr DPoint kSimpleArrowUp[] = {
    {0.5, 0},  {1, 0.5},       {0.7878359264497878, 0.7121640735502122},  {0.65, 0.5742}, {0.65, 1},
    {0.35, 1}, {0.35, 0.5742}, {0.21216407355021216, 0.7121640735502122}, {0, 0.5}};
constexpr DPoint kSimpleArrowNW[] = {{0, 0},
                                     {1, 0},
                                     {1, 0.3},
                                     {0.5121640735502122, 0.3},
                                     {1, 0.7878359264497878},
                                     {0.7878359264497878, 1},
                                     {0.3, 0.5121640735502122},
                                     {0.3, 1},
                                     {0, 1}};

// ---- Curved tables ----

constexpr CP kHeart[] = {{0, 0.1, 0.5}, {-1, 0.5, 0.2}, {-1, 0.9, 0.5}, {0, 0.5, 1.0}};
constexpr CP kDoubleHeart[] = {{0, 0.05, 0.25},   {-1, 0.275, 0.125}, {-1, 0.5, 0.25},
                               {0, 0.495, 0.26},  {-2, 0.625, 0.325}, {-1, 0.85, 0.45},
                               {0, 0.625, 0.825}, {0, 0.402, 0.434},  {0, 0.275, 0.625}};
constexpr CP kCloud[] = {{0, 0.17, 0.4},     {-1, 0.35, 0.16}, {-1.6, 0.63, 0.13},
                         {-1.4, 0.91, 0.25}, {-1, 0.94, 0.6},  {-1.5, 0.65, 0.74},
                         {-1.5, 0.36, 0.72}, {-1, 0.22, 0.62}, {-1, 0.17, 0.4}};
// The cloud with its lower-left lobe split at its outermost point, where a
// trail of three shrinking bubbles leaves down to the left: each bubble is
// drawn out on one side and back on the other.
constexpr CP kThoughtBubbleLeft[] = {
    {0, 0.17, 0.4},   {-1, 0.35, 0.16},   {-1.6, 0.63, 0.13}, {-1.4, 0.91, 0.25},
    {-1, 0.94, 0.6},  {-1.5, 0.65, 0.74}, {-1.5, 0.36, 0.72}, {-2, 0.24, 0.74},
    {-1, 0.18, 0.82}, {-1, 0.138, 0.876}, {-1, 0.108, 0.916}, {-1, 0.138, 0.876},
    {-1, 0.18, 0.82}, {-1, 0.24, 0.74},   {-2, 0.22, 0.62},   {-1, 0.17, 0.4}};
constexpr CP kBanner[] = {{0, 0, 0.15}, {3, 0.5, 0.15}, {-3, 1, 0.15},
                          {0, 1, 0.85}, {3, 0.5, 0.85}, {-3, 0, 0.85}};
// A ring open at the top round a bar with rounded corners; the ring hangs on
// the bar's right side by a slit drawn there and back.
constexpr double kC60 = 2.7320508075688772;  // a 60-degree arc: 1 + cot 30
constexpr CP kPower[] = {
    {0, 0.44, 0.11},       {-2, 0.47, 0.08},     {0, 0.53, 0.08},       {-2, 0.56, 0.11},
    {0, 0.56, 0.3},        {0, 0.72, 0.1789},    {-kC60, 0.94, 0.56},   {-kC60, 0.72, 0.9411},
    {-kC60, 0.28, 0.9411}, {-kC60, 0.06, 0.56},  {-kC60, 0.28, 0.1789}, {0, 0.34, 0.2829},
    {kC60, 0.18, 0.56},    {kC60, 0.34, 0.8371}, {kC60, 0.66, 0.8371},  {kC60, 0.82, 0.56},
    {kC60, 0.66, 0.2829},  {0, 0.72, 0.1789},    {0, 0.56, 0.3},        {0, 0.56, 0.47},
    {-2, 0.53, 0.5},       {0, 0.47, 0.5},       {-2, 0.44, 0.47},      {0, 0.44, 0.11}};
// Index finger pointing right over a fist, the thumb along its top, a cuff
// with a ragged edge on the left.
constexpr CP kHandPointRight[] = {{0, 0.55, 0.18}, {0, 0.9, 0.18},   {-1, 0.9, 0.36}, {0, 0.6, 0.36},
                                  {-1, 0.6, 0.52}, {-1, 0.58, 0.66}, {-1, 0.55, 0.8}, {0, 0.3, 0.82},
                                  {-2, 0.16, 0.7}, {0, 0.16, 0.9},   {0, 0.0, 0.9},   {0, 0.03, 0.73},
                                  {0, 0.0, 0.56},  {0, 0.03, 0.39},  {0, 0.0, 0.22},  {0, 0.16, 0.22},
                                  {-2, 0.3, 0.1},  {0, 0.5, 0.1},    {-1, 0.55, 0.18}};
constexpr CP kFlag[] = {{0, 0, 0},      {0, 0.06, 0.06}, {3, 0.53, 0.06}, {-3, 1, 0.06}, {0, 1, 0.6},
                        {3, 0.53, 0.6}, {-3, 0.06, 0.6}, {0, 0.06, 1},    {0, 0, 1}};
// A long-necked dinosaur facing right with plates along its back and a
// spiked tail.
constexpr CP kDinosaur[] = {
    {0, 0.0, 0.62},   {0, 0.03, 0.52},    {0, 0.07, 0.59},  {0, 0.1, 0.48},   {0, 0.13, 0.56},
    {-4, 0.2, 0.5},   {-2, 0.27, 0.36},   {-2, 0.33, 0.42}, {-2, 0.4, 0.26},  {-2, 0.46, 0.38},
    {-2, 0.52, 0.22}, {-2, 0.58, 0.36},   {-2, 0.63, 0.25}, {-2, 0.68, 0.34}, {3, 0.72, 0.22},
    {2, 0.76, 0.13},  {-1.5, 0.86, 0.04}, {-3, 0.97, 0.08}, {-1, 0.96, 0.13}, {0, 0.87, 0.14},
    {3, 0.83, 0.24},  {-5, 0.82, 0.42},   {-3, 0.8, 0.56},  {0, 0.8, 0.92},   {0, 0.72, 0.92},
    {0, 0.72, 0.74},  {0, 0.68, 0.74},    {0, 0.68, 0.88},  {0, 0.62, 0.88},  {3, 0.6, 0.72},
    {-5, 0.5, 0.74},  {-5, 0.44, 0.72},   {0, 0.44, 0.92},  {0, 0.35, 0.92},  {-3, 0.33, 0.7},
    {2, 0.26, 0.66},  {-6, 0.13, 0.65},   {-6, 0.0, 0.62}};
// Five tiers with drooping edges over a trunk with a rounded foot.
constexpr CP kPineTree[] = {{0, 0.5, 0.0},    {4, 0.68, 0.2},   {-2, 0.58, 0.18},  {4, 0.76, 0.35},
                            {-2, 0.62, 0.33}, {4, 0.84, 0.5},   {-2, 0.66, 0.48},  {4, 0.92, 0.65},
                            {-2, 0.7, 0.63},  {4, 1.0, 0.82},   {-2, 0.79, 0.84},  {-2, 0.58, 0.85},
                            {0, 0.58, 0.995}, {-6, 0.5, 0.995}, {-6, 0.42, 0.995}, {0, 0.42, 0.85},
                            {-2, 0.21, 0.84}, {-2, 0.0, 0.82},  {4, 0.3, 0.63},    {-2, 0.08, 0.65},
                            {4, 0.34, 0.48},  {-2, 0.16, 0.5},  {4, 0.38, 0.33},   {-2, 0.24, 0.35},
                            {4, 0.42, 0.18},  {-2, 0.32, 0.2},  {4, 0.5, 0.0}};
// A leaning trunk and seven drooping fronds round one hub.
constexpr CP kPalmTree[] = {{0, 0.44, 1.0},   {4, 0.48, 0.32},    {0, 0.5, 0.3},    {2.5, 0.01, 0.55},
                            {-1.4, 0.5, 0.3}, {3, 0.06, 0.22},    {-1.6, 0.5, 0.3}, {3, 0.26, 0.04},
                            {-1.8, 0.5, 0.3}, {-2.5, 0.55, 0.01}, {2.5, 0.5, 0.3},  {-1.8, 0.82, 0.06},
                            {3, 0.5, 0.3},    {-1.6, 1.0, 0.28},  {3, 0.5, 0.3},    {-1.4, 0.96, 0.62},
                            {2.5, 0.5, 0.3},  {-4, 0.56, 1.0}};
// Body, knot and a wavy string, as three parts.
constexpr CP kBalloon[] = {{0, 0.5, 0.7},   {-2, 0.05, 0.33},  {-2, 0.5, 0.01}, {-2, 0.95, 0.33},
                           {-2, 0.5, 0.7},  {0, kKeep, kKeep}, {0, 0.5, 0.68},  {0, 0.56, 0.76},
                           {0, 0.44, 0.76}, {0, kKeep, kKeep}, {0, 0.49, 0.76}, {3, 0.49, 0.88},
                           {-3, 0.49, 1.0}, {3, 0.51, 0.88},   {-3, 0.51, 0.76}};
// A round shield, a crested helmet with a face opening, and a sword.
constexpr CP kGladiator[] = {{0, 0.0, 0.7},    {-1, 0.4, 0.7},   {-1, 0.0, 0.7},    {0, kKeep, kKeep},
                             {0, 0.34, 0.49},  {-4, 0.33, 0.25}, {-2, 0.45, 0.1},   {-0.6, 0.58, 0.11},
                             {-2, 0.67, 0.25}, {-4, 0.66, 0.49}, {0, 0.56, 0.49},   {0, 0.56, 0.33},
                             {0, 0.44, 0.33},  {0, 0.44, 0.49},  {0, kKeep, kKeep}, {0, 0.95, 0.15},
                             {0, 0.9, 0.78},   {0, 0.8, 0.98},   {0, 0.82, 0.76}};
// A whole link and the visible half of a second one, whose cut ends hide in
// the first link's band.
constexpr CP kLink[] = {{0, 0.2, 0.3},           {0, 0.4, 0.3},   {-1, 0.4, 0.7},      {0, 0.2, 0.7},
                        {-1, 0.2, 0.3},          {0, 0.2, 0.38},  {1, 0.2, 0.62},      {0, 0.4, 0.62},
                        {1, 0.4, 0.38},          {0, 0.2, 0.38},  {0, kBreak, kBreak}, {0, 0.4775, 0.36},
                        {-0.2652, 0.4775, 0.64}, {0, 0.547, 0.6}, {0.2652, 0.547, 0.4}};

void LoadTable(ShapeBuilder& b, std::span<const DPoint> table) { b.LoadPoints(table); }

// Down, left and right from one outline pointing up.
void Orient(ShapeBuilder& b, S shape, S down, S left, S right) {
  if (shape == down) b.flip_y = !b.flip_y;
  if (shape == left) b.swap = !b.swap;
  if (shape == right) {
    b.flip_y = !b.flip_y;
    b.swap = !b.swap;
  }
}

// North-west, north-east, south-west and south-east from the north-west one.
void OrientDiagonal(ShapeBuilder& b, S shape, S ne, S sw, S se) {
  if (shape == ne || shape == se) b.flip_x = !b.flip_x;
  if (shape == sw || shape == se) b.flip_y = !b.flip_y;
}

void BuildMoon(ShapeBuilder& b) {
  const int s = b.S();
  b.SetPointCount(2 * s + 1);
  b.AddPoint(0.5, 0);
  b.AddArc(90, -180, 1, 1, s);
  b.AddArc(-90, 180, 0.5, 1, s);
}

void BuildRainbow(ShapeBuilder& b) {
  const int s = b.S();
  b.SetPointCount(2 * s + 2);
  b.AddPoint(0, 1);
  b.AddArc(180, -180, 1, 1, s);
  b.AddPoint(0.75, 1);
  b.AddArc(0, 180, 0.5, 0.5, s);
}

// A rectangle with its corners rounded clockwise by quarter ellipses rx x ry,
// from the top edge at x = rx; `bottom` is the body's lower edge and `tail`
// (when given) the three points of a speech bubble's tail on it.
void RoundedBody(ShapeBuilder& b, double rx, double ry, double bottom, const std::array<DPoint, 3>* tail) {
  const int q = b.Steps(90);
  b.AddPoint(rx, 0);
  b.AddPoint(1 - rx, 0);
  b.AddArc(90, -90, 2 * rx, 2 * ry, q);
  b.AddPoint(1, bottom - ry);
  b.AddArc(0, -90, 2 * rx, 2 * ry, q);
  if (tail) {
    for (const DPoint& p : *tail) b.AddPoint(p);
  }
  b.AddPoint(rx, bottom);
  b.AddArc(270, -90, 2 * rx, 2 * ry, q);
  b.AddPoint(0, ry);
  b.AddArc(180, -90, 2 * rx, 2 * ry, q);
}

void BuildRoundRect(ShapeBuilder& b) {
  b.SetPointCount(4 * b.Steps(90) + 5);
  RoundedBody(b, b.XF() / 20, b.YF() / 20, 1, nullptr);
}

// The tail's tip is on the bottom edge: inward (x 0.45) or outward (0.08)
// of its base; long bubbles have slightly rounded corners, short ones far
// rounder ones.
void BuildSpeechBubble(ShapeBuilder& b, bool inward, bool long_corners) {
  b.SetPointCount(4 * b.Steps(90) + 8);
  const double across = long_corners ? 0.1 : 0.5;
  const double bottom = 0.75;
  const std::array<DPoint, 3> tail = {DPoint{0.4, bottom}, DPoint{inward ? 0.45 : 0.08, 1},
                                      DPoint{0.25, bottom}};
  RoundedBody(b, across * b.XF() / 2, across * b.YF() / 2, bottom, &tail);
}

void BuildMarker(ShapeBuilder& b) {
  b.SetPointCount(b.S() + 2);
  b.AddPoint(0.15, 0.4);
  b.AddArc(140, 260, 0.9, 0.6, b.S());
  b.AddPoint(0.5, 0);
}

void BuildPin(ShapeBuilder& b) {
  const int n = b.Steps(360);
  b.SetPointCount(n + 2);
  b.AddPoint(0.4, 0.6);
  b.AddArc(222.5, 355, 0.6, 0.6, n);
  b.AddPoint(0, 1);
}

// Two U shapes, the upper one upside down, whose open ends meet at half
// height: together one path round the band between the outer edge and the
// inner rectangle.
void BuildFrame(ShapeBuilder& b, double border) {
  const double bx = border * b.XF(), by = border * b.YF();
  const DPoint path[] = {{0, 0},        {1, 0},   {1, 0.5}, {1 - bx, 0.5}, {1 - bx, by}, {bx, by},
                         {bx, 0.5},     {0, 0.5}, {0, 0.5}, {bx, 0.5},     {bx, 1 - by}, {1 - bx, 1 - by},
                         {1 - bx, 0.5}, {1, 0.5}, {1, 1},   {0, 1}};
  b.LoadPoints(path);
}

// The outer circle clockwise and the inner one counter-clockwise, each in
// four quarters that start from their exact corner points; the path enters
// and leaves the inner circle along the same line at the top.
void BuildCircularFrame(ShapeBuilder& b) {
  const int q = b.Steps(90);
  b.SetPointCount(8 * q + 8);
  const DPoint c{0.5, 0.5};
  const double iw = 1 - 2 * b.XF() / 8, ih = 1 - 2 * b.YF() / 8;
  for (int k = 0; k < 4; ++k) {
    const double a = 90 - 90 * k;
    b.AddPoint(OffsetPoint(c, a, 0.5, 0.5));
    b.AddArc(a, -90, 1, 1, q);
  }
  for (int k = 0; k < 4; ++k) {
    const double a = 90 + 90 * k;
    b.AddPoint(OffsetPoint(c, a, iw / 2, ih / 2));
    b.AddArc(a, 90, iw, ih, q);
  }
}

// A figure: a round head (an arc of -350 degrees whose gap is the neck), and
// below it a body of straight segments with two rounded shoulders. Body
// points are given with t from 0 at the head's bottom to 1 at the feet.
struct FigurePoint {
  double x, t;
  bool shoulder;  // reached by a shoulder curve instead of a straight line
};

void BuildFigure(ShapeBuilder& b, std::span<const FigurePoint> body, double shoulder_curve, int plain_count) {
  const int s = b.S();
  b.SetPointCount(3 * s + plain_count);
  const double rx = 0.15 * b.XF(), ry = 0.15 * b.YF();
  const DPoint head{0.5, ry};
  const double neck = 2 * ry;
  b.AddPoint(OffsetPoint(head, 265, rx, ry));
  b.AddArc(265, -350, 2 * rx, 2 * ry, s);
  for (const FigurePoint& p : body) {
    const DPoint at{p.x, neck + p.t * (1 - neck)};
    if (p.shoulder) {
      b.AddCurve(shoulder_curve, at, s);
    } else {
      b.AddPoint(at);
    }
  }
}

constexpr FigurePoint kFemale[] = {
    {0.53, 0.04, false}, {0.78, 0.1, true},   {0.95, 0.45, false}, {0.86, 0.47, false}, {0.72, 0.2, false},
    {0.66, 0.33, false}, {0.9, 0.7, false},   {0.64, 0.7, false},  {0.64, 1.0, false},  {0.55, 1.0, false},
    {0.55, 0.7, false},  {0.45, 0.7, false},  {0.45, 1.0, false},  {0.36, 1.0, false},  {0.36, 0.7, false},
    {0.1, 0.7, false},   {0.34, 0.33, false}, {0.28, 0.2, false},  {0.14, 0.47, false}, {0.05, 0.45, false},
    {0.22, 0.1, false},  {0.47, 0.04, true}};
constexpr FigurePoint kMale[] = {
    {0.53, 0.04, false}, {0.8, 0.1, true},  {0.86, 0.5, false},  {0.76, 0.5, false},  {0.74, 0.22, false},
    {0.72, 0.55, false}, {0.7, 1.0, false}, {0.54, 1.0, false},  {0.52, 0.6, false},  {0.48, 0.6, false},
    {0.46, 1.0, false},  {0.3, 1.0, false}, {0.28, 0.55, false}, {0.26, 0.22, false}, {0.24, 0.5, false},
    {0.14, 0.5, false},  {0.2, 0.1, false}, {0.47, 0.04, true}};

// Two beamed notes: each head an arc of -300 degrees from its right end round
// to where the stem's left edge leaves it.
void BuildMusic(ShapeBuilder& b) {
  const int n = b.Steps(280);
  b.SetPointCount(2 * n + 6);
  const double rx = 0.15 * b.XF(), ry = 0.1 * b.YF();
  const DPoint left{0.17, 0.88}, right{0.73, 0.78};
  const DPoint left_stem = OffsetPoint(left, 60, rx, ry), right_stem = OffsetPoint(right, 60, rx, ry);
  const double beam = 0.12;
  const double x0 = left_stem.x, x1 = right.x + rx;
  auto beam_top = [&](double x) { return 0.12 + (x - x0) * (0.02 - 0.12) / (x1 - x0); };
  b.AddPoint(left.x + rx, left.y);
  b.AddArc(0, -300, 2 * rx, 2 * ry, n);
  b.AddPoint(x0, beam_top(x0));
  b.AddPoint(x1, beam_top(x1));
  b.AddPoint(x1, right.y);
  b.AddArc(0, -300, 2 * rx, 2 * ry, n);
  b.AddPoint(right_stem.x, beam_top(right_stem.x) + beam);
  b.AddPoint(left.x + rx, beam_top(left.x + rx) + beam);
}

// Five points, each topped by a ball (an arc of -350 degrees whose gap sits
// on the point), with sagging curves between them.
void BuildCrown(ShapeBuilder& b) {
  const int s = b.S();
  b.SetPointCount(11 * s + 1);
  const double rx = 0.1 * b.XF(), ry = 0.1 * b.YF();
  const DPoint balls[] = {{0.1, 0.28}, {0.3, 0.16}, {0.5, 0.1}, {0.7, 0.16}, {0.9, 0.28}};
  b.AddPoint(0.12, 1);
  for (int i = 0; i < 5; ++i) {
    b.AddCurve(i == 0 ? -8 : 0.6, OffsetPoint(balls[i], 265, rx, ry), s);
    b.AddArc(265, -350, 2 * rx, 2 * ry, s);
  }
  b.AddCurve(-8, DPoint{0.88, 1}, s);
}

// A label pointing left with a rounded tip and a round hole near it. The
// path starts on the hole, drawn against the outline's sense so that it
// stays open, and reaches the outline at its top-left body corner.
void BuildTag2(ShapeBuilder& b) {
  const int q = b.Steps(90);
  b.SetPointCount(6 * q + 5);
  const double xf = b.XF(), yf = b.YF();
  const double rx = 0.1 * xf, ry = 0.1 * yf;
  const DPoint hole{0.22, 0.5};
  const double hx = 0.05 * xf, hy = 0.05 * yf;
  const DPoint tip{0.08 * xf, 0.5};
  const double tx = 0.08 * xf, ty = 0.08 * yf;
  b.AddPoint(OffsetPoint(hole, 0, hx, hy));
  b.AddArc(0, 360, 2 * hx, 2 * hy, q);
  b.AddPoint(0.3, 0);
  b.AddPoint(1 - rx, 0);
  b.AddArc(90, -90, 2 * rx, 2 * ry, q);
  b.AddPoint(1, 1 - ry);
  b.AddArc(0, -90, 2 * rx, 2 * ry, q);
  b.AddPoint(0.3, 1);
  b.AddCurve(-3.5, OffsetPoint(tip, 240, tx, ty), q);
  b.AddArc(240, -120, 2 * tx, 2 * ty, q);
  b.AddCurve(-3.5, DPoint{0.3, 0}, q);
}

}  // namespace

void BuildShapeOutline(TIEShape shape, ShapeBuilder& b, int modifier) {
  using K = ShapeBuilder::RadialKind;
  switch (shape) {
    case S::iesEllipse:
      b.GenerateArc(360);
      break;
    case S::iesHalfEllipse:
      b.GenerateArc(180);
      break;
    case S::iesQuarterEllipse:
      b.GenerateArc(90);
      break;
    case S::iesEllipseSegment:
      b.GenerateArc(modifier);
      break;
    case S::iesRectangle:
      LoadTable(b, kRectangle);
      break;
    case S::iesRoundRect:
      BuildRoundRect(b);
      break;
    case S::iesTriangle:
      LoadTable(b, kTriangle);
      break;
    case S::iesCorner:
      LoadTable(b, kCorner);
      break;
    case S::iesDiamond:
      LoadTable(b, kDiamond);
      break;
    case S::iesPentagon:
      b.GenerateRadialShape(K::kPolygon, 5);
      break;
    case S::iesHexagon:
      b.GenerateRadialShape(K::kPolygon, 6);
      break;
    case S::iesHeptagon:
      b.GenerateRadialShape(K::kPolygon, 7);
      break;
    case S::iesOctagon:
      b.GenerateRadialShape(K::kPolygon, 8);
      break;
    case S::iesCustomShape:
      b.GenerateRadialShape(K::kPolygon, modifier);
      break;
    case S::iesStar5:
      LoadTable(b, kStar5);
      break;
    case S::iesStar6:
      LoadTable(b, kStar6);
      break;
    case S::iesCustomStar:
      b.GenerateRadialShape(K::kStar, modifier);
      break;
    case S::iesArrowLeft:
    case S::iesArrowRight:
    case S::iesArrowUp:
    case S::iesArrowDown:
      LoadTable(b, kArrowUp);
      Orient(b, shape, S::iesArrowDown, S::iesArrowLeft, S::iesArrowRight);
      break;
    case S::iesArrowLeftRight:
    case S::iesArrowUpDown:
      LoadTable(b, kArrowUpDown);
      if (shape == S::iesArrowLeftRight) b.swap = !b.swap;
      break;
    case S::iesArrowNW:
    case S::iesArrowNE:
    case S::iesArrowSW:
    case S::iesArrowSE:
      LoadTable(b, kArrowNW);
      OrientDiagonal(b, shape, S::iesArrowNE, S::iesArrowSW, S::iesArrowSE);
      break;
    case S::iesFatArrowLeft:
    case S::iesFatArrowRight:
    case S::iesFatArrowUp:
    case S::iesFatArrowDown:
      LoadTable(b, kFatArrowUp);
      Orient(b, shape, S::iesFatArrowDown, S::iesFatArrowLeft, S::iesFatArrowRight);
      break;
    case S::iesShootingArrowNW:
    case S::iesShootingArrowNE:
    case S::iesShootingArrowSW:
    case S::iesShootingArrowSE:
      LoadTable(b, kShootingArrowNW);
      OrientDiagonal(b, shape, S::iesShootingArrowNE, S::iesShootingArrowSW, S::iesShootingArrowSE);
      break;
    case S::iesLightningLeft:
    case S::iesLightningRight:
      LoadTable(b, kLightning);
      if (shape == S::iesLightningRight) b.flip_x = !b.flip_x;
      break;
    case S::iesExplosion:
      LoadTable(b, kExplosion);
      break;
    case S::iesCustomExplosion:
      b.GenerateRadialShape(K::kExplosion, modifier);
      break;
    case S::iesCross:
      LoadTable(b, kCross);
      break;
    case S::iesHeart:
      b.LoadCurvedPoints(kHeart, 180, 2, 2);
      break;
    case S::iesDoubleHeart:
      b.LoadCurvedPoints(kDoubleHeart, 180, 4, 5);
      break;
    case S::iesCloud:
      b.LoadCurvedPoints(kCloud, 180, 8, 1);
      break;
    case S::iesMoon:
      BuildMoon(b);
      break;
    case S::iesSpeechBubbleLeftInShort:
      BuildSpeechBubble(b, true, false);
      break;
    case S::iesSpeechBubbleLeftOutShort:
      BuildSpeechBubble(b, false, false);
      break;
    case S::iesSpeechBubbleRightInShort:
      BuildSpeechBubble(b, true, false);
      b.flip_x = !b.flip_x;
      break;
    case S::iesSpeechBubbleRightOutShort:
      BuildSpeechBubble(b, false, false);
      b.flip_x = !b.flip_x;
      break;
    case S::iesSpeechBubbleLeftInLong:
      BuildSpeechBubble(b, true, true);
      break;
    case S::iesSpeechBubbleLeftOutLong:
      BuildSpeechBubble(b, false, true);
      break;
    case S::iesSpeechBubbleRightInLong:
      BuildSpeechBubble(b, true, true);
      b.flip_x = !b.flip_x;
      break;
    case S::iesSpeechBubbleRightOutLong:
      BuildSpeechBubble(b, false, true);
      b.flip_x = !b.flip_x;
      break;
    case S::iesThoughtBubbleLeft:
    case S::iesThoughtBubbleRight:
      b.LoadCurvedPoints(kThoughtBubbleLeft, 180, 15, 1);
      if (shape == S::iesThoughtBubbleRight) b.flip_x = !b.flip_x;
      break;
    case S::iesShield:
      LoadTable(b, kShield);
      break;
    case S::iesBadge:
      LoadTable(b, kBadge);
      break;
    case S::iesNamePlate:
      LoadTable(b, kNamePlate);
      break;
    case S::iesFrame:
      BuildFrame(b, 1.0 / 16);
      break;
    case S::iesNarrowFrame:
      BuildFrame(b, 1.0 / 32);
      break;
    case S::iesFatFrame:
      BuildFrame(b, 1.0 / 8);
      break;
    case S::iesCircularFrame:
      BuildCircularFrame(b);
      break;
    case S::iesPinLeft:
    case S::iesPinRight:
      BuildPin(b);
      if (shape == S::iesPinRight) b.flip_x = !b.flip_x;
      break;
    case S::iesMarker:
    case S::iesRainDrop:
      BuildMarker(b);
      if (shape == S::iesMarker) b.flip_y = !b.flip_y;
      break;
    case S::iesBanner:
      b.LoadCurvedPoints(kBanner, 180, 4, 2);
      break;
    case S::iesFemale:
      BuildFigure(b, kFemale, -4, 21);
      break;
    case S::iesMale:
      BuildFigure(b, kMale, -3, 17);
      break;
    case S::iesMusic:
      BuildMusic(b);
      break;
    case S::iesPower:
      b.LoadCurvedPoints(kPower, 60, 14, 10);
      break;
    case S::iesSmile:
      BuildMoon(b);
      b.swap = !b.swap;
      break;
    case S::iesRainbow:
      BuildRainbow(b);
      break;
    case S::iesCandy:
      b.GenerateToothedShape(true, false, 140, 0.25, 40, 0.5, 0);
      break;
    case S::iesSun:
      b.GenerateToothedShape(false, false, 11, 0.3, 4, 0.5, 0.425);
      break;
    case S::iesBrooch:
      b.GenerateToothedShape(false, false, 140, 0.4, 40, 0.5, 0);
      break;
    case S::iesCog:
      b.GenerateToothedShape(false, false, 20, 0.375, 25, 0.5, 0);
      break;
    case S::iesCog2:
      b.GenerateToothedShape(false, true, 9, 0.4, 15, 0.5, 0);
      break;
    case S::iesCustomCog: {
      const double a = 180.0 / ValidDivisor(modifier);
      b.GenerateToothedShape(false, false, a, 0.375, a, 0.5, 0);
      break;
    }
    case S::iesAsterisk:
      b.GenerateToothedShape(false, false, 5, 0.05, 40, 0.5, 0.45);
      break;
    case S::iesCustomAsterisk:
      b.GenerateToothedShape(false, false, 5, 0.05, 360.0 / ValidDivisor(modifier) - 5, 0.5, 0);
      break;
    case S::iesClover:
      b.GenerateToothedShape(true, true, 5, 0.05, 85, 0.5, 0);
      break;
    case S::iesFlower:
      b.GenerateToothedShape(true, true, 5, 0.05, 67, 0.5, 0);
      break;
    case S::iesFlower2:
      b.GenerateToothedShape(true, true, 1, 0.5, 59, 0.5, 0.5);
      break;
    case S::iesCustomFlower:
      b.GenerateToothedShape(true, true, 1, 0.5, 360 / ValidDivisor(modifier) - 1, 0.5, 0.5);
      break;
    case S::iesRadiance:
      b.GenerateToothedShape(true, true, 5, 0.05, 19, 0.5, 0);
      break;
    case S::iesCustomRadiance:
      b.GenerateToothedShape(true, true, 5, 0.05, 360 / ValidDivisor(modifier) - 5, 0.5, 0);
      break;
    case S::iesCustomRadiance2:
      b.GenerateToothedShape(true, true, 5, 0.05, 360 / ValidDivisor(modifier) - 5, 0.5, 0.45);
      break;
    case S::iesSplat:
      b.GenerateToothedShape(true, true, 1, 0.42, 29, 0.5, 0.42);
      break;
    case S::iesCrown:
      BuildCrown(b);
      break;
    case S::iesEnvelope:
      LoadTable(b, kEnvelope);
      break;
    case S::iesHandPointLeft:
    case S::iesHandPointRight:
      b.LoadCurvedPoints(kHandPointRight, 90, 7, 12);
      if (shape == S::iesHandPointLeft) b.flip_x = !b.flip_x;
      break;
    case S::iesTagLeft:
    case S::iesTagRight:
    case S::iesTagUp:
    case S::iesTagDown:
      LoadTable(b, kTagUp);
      Orient(b, shape, S::iesTagDown, S::iesTagLeft, S::iesTagRight);
      break;
    case S::iesTag2Left:
    case S::iesTag2Right:
    case S::iesTag2Up:
    case S::iesTag2Down:
      BuildTag2(b);
      if (shape == S::iesTag2Right || shape == S::iesTag2Down) b.flip_x = !b.flip_x;
      if (shape == S::iesTag2Up || shape == S::iesTag2Down) b.swap = !b.swap;
      break;
    case S::iesChevronLeft:
    case S::iesChevronRight:
    case S::iesChevronUp:
    case S::iesChevronDown:
      LoadTable(b, kChevronUp);
      Orient(b, shape, S::iesChevronDown, S::iesChevronLeft, S::iesChevronRight);
      break;
    case S::iesSimpleArrowLeft:
    case S::iesSimpleArrowRight:
    case S::iesSimpleArrowUp:
    case S::iesSimpleArrowDown:
      LoadTable(b, kSimpleArrowUp);
      Orient(b, shape, S::iesSimpleArrowDown, S::iesSimpleArrowLeft, S::iesSimpleArrowRight);
      break;
    case S::iesSimpleArrowNW:
    case S::iesSimpleArrowNE:
    case S::iesSimpleArrowSW:
    case S::iesSimpleArrowSE:
      LoadTable(b, kSimpleArrowNW);
      OrientDiagonal(b, shape, S::iesSimpleArrowNE, S::iesSimpleArrowSW, S::iesSimpleArrowSE);
      break;
    case S::iesFlag:
      b.LoadCurvedPoints(kFlag, 180, 4, 5);
      break;
    case S::iesDinosaur:
      b.LoadCurvedPoints(kDinosaur, 60, 24, 14);
      break;
    case S::iesPineTree:
      b.LoadCurvedPoints(kPineTree, 60, 24, 3);
      break;
    case S::iesPalmTree:
      b.LoadCurvedPoints(kPalmTree, 60, 16, 2);
      break;
    case S::iesBalloon:
      b.LoadCurvedPoints(kBalloon, 90, 8, 7);
      break;
    case S::iesGladiator:
      b.LoadCurvedPoints(kGladiator, 90, 7, 12);
      break;
    case S::iesLink:
      b.LoadCurvedPoints(kLink, 30, 6, 9);
      break;
  }
  b.CheckPointCount();
}

}  // namespace lumivane::transitions
