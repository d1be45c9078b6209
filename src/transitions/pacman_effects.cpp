// The pac-man effects: round figures with a chomping mouth eat the picture
// row by row, one row after another or all rows at once, leaving the
// target behind them and swallowing dots of it on their way.
#include <algorithm>
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/effect_regions.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

namespace {

constexpr uint32_t kMouthInterval = 100;  // ms between mouth phases

struct PacmanRow {
  int W, RowH;
  bool Simultaneous, FromRight, Dots;
  uint8_t Mouth;
};

// One row: the eaten part, the figure's head less its mouth, the rows above
// when rows are eaten one after another, and the dots ahead of the mouth.
Region CreatePacmanRegion(const PacmanRow& row, int HeadX, int RowTop, bool OddRow) {
  const int W = row.W, RowH = row.RowH, half = RowH / 2;
  const bool leftward = OddRow != row.FromRight;
  const int x = leftward ? W - HeadX : HeadX;
  const int m = leftward ? x - half : x + half;
  Region R = leftward ? Region::FromRect(x, RowTop, W, RowTop + RowH)
                      : Region::FromRect(0, RowTop, x, RowTop + RowH);
  R = R.Union(Region::Ellipse(x - half, RowTop, x + half, RowTop + RowH + 1));
  int y1, y2;
  switch (row.Mouth) {
    case 1:
    case 3:
      y1 = RowTop + MulDiv(RowH, 1, 4);
      y2 = RowTop + MulDiv(RowH, 3, 4);
      break;
    case 2:
      y1 = RowTop + MulDiv(RowH, 15, 32);
      y2 = RowTop + MulDiv(RowH, 17, 32);
      break;
    default:
      y1 = RowTop - MulDiv(RowH, 1, 4);
      y2 = RowTop + RowH + MulDiv(RowH, 1, 4);
      break;
  }
  R = R.Subtract(CreatePolygonRegion({x, RowTop + half, m, y1, m, y2}));
  if (!row.Simultaneous && RowTop > 0) R = R.Union(Region::FromRect(0, 0, W, RowTop));
  if (row.Dots) {
    const int r = RowH / 12, Dy = RowTop + half;
    const int D = std::max(W / 10, 3 * r);
    // Below 10 x 12 pixels the spacing is 0 and the dots have no size:
    // there are none to draw.
    if (D > 0) {
      std::vector<Region> dots;
      for (int d = D / 2; d < W; d += D)
        if (leftward ? d < m : d > m) dots.push_back(Region::Ellipse(d - r, Dy - r, d + r, Dy + r));
      R = R.Union(OrRegions(dots));
    }
  }
  return R;
}

}  // namespace

void TIETransitionEffects::PacmanEx(int Step, int RowCount, bool Simultaneous, bool FromRight) {
  if (RowCount < 1) return;
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, RowH = s.H / RowCount + 1;
  // The mouth moves on at most once a frame, and only after 100 ms; a new
  // transition starts it wide open.
  const uint32_t now = fClock.Ticks();
  if (!fState.EffectStateReady) {
    fPacmanLastUpdate = now;
    fPacmanState = 0;
    fState.EffectStateReady = true;
  } else if (now - fPacmanLastUpdate > kMouthInterval) {
    fPacmanState = fPacmanState >= 3 ? 0 : fPacmanState + 1;
    fPacmanLastUpdate = now;
  }
  const PacmanRow row{W, RowH, Simultaneous, FromRight, !fParams.AlternativeStyle, fPacmanState};
  Region R;
  if (Simultaneous) {
    std::vector<Region> rows;
    for (int i = 0; i < RowCount; ++i)
      rows.push_back(CreatePacmanRegion(row, MulDiv(W, Step, 1024), i * RowH, i % 2 == 1));
    R = OrRegions(rows);
  } else {
    // The last row stays active to the end, even where its share of the
    // steps is longer than the others'.
    const int Slice = 1024 / RowCount;
    int i = 0;
    while (i < RowCount - 1 && Step >= (i + 1) * Slice) ++i;
    R = CreatePacmanRegion(row, MulDiv(W, Step - i * Slice, Slice), i * RowH, i % 2 == 1);
  }
  // Drawn afresh on the source: each frame shows only the current figures,
  // mouths and dots.
  DrawSource();
  PaintThrough(R);
}

}  // namespace lumivane::transitions
