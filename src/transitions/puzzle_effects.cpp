// The random puzzle pieces: a grid of interlocking pieces of the target that
// appear one by one in a random order, the same order on every frame of a
// transition.
#include <algorithm>
#include <optional>

#include "platform/raster/arith.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::EngineRandom;

namespace {

// The piece centred on (x, y): a 2N square with a tab (an ellipse added) or
// a socket (an ellipse cut out) on each edge. Pieces whose column and row
// add up to an odd number have tabs left and right and sockets above and
// below, the others the reverse, so that each tab fills its neighbour's
// socket exactly.
Region PuzzlePiece(int x, int y, int N, int T, int o, bool odd) {
  Region piece = Region::FromRect(x - N, y - N, x + N, y + N);
  const auto tab = [&piece](int l, int t, int r, int b) { piece = piece.Union(Region::Ellipse(l, t, r, b)); };
  const auto socket = [&piece](int l, int t, int r, int b) {
    piece = piece.Subtract(Region::Ellipse(l, t, r, b));
  };
  if (odd) {
    socket(x - T, y - N - o, x + T, y - N - o + 2 * T);
    tab(x - N - 2 * T + o, y - T, x - N + o, y + T);
    socket(x - T, y + N - 2 * T + o, x + T, y + N + o);
    tab(x + N - o, y - T, x + N - o + 2 * T, y + T);
  } else {
    tab(x - T, y - N - 2 * T + o, x + T, y - N + o);
    socket(x - N - o, y - T, x - N - o + 2 * T, y + T);
    tab(x - T, y + N - o, x + T, y + N - o + 2 * T);
    socket(x + N + o - 2 * T, y - T, x + N + o, y + T);
  }
  return piece;
}

}  // namespace

void TIETransitionEffects::RandomPuzzlePieces(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  // One seed for the whole transition: every frame gives each piece the
  // same threshold, and pieces only come.
  const RunSeed seed(fState);
  EngineRandom& random = fState.random;
  const int side = std::min(s.W, s.H) / 8;
  const int N = (fParams.AlternativeStyle ? side / 2 : side) + 1;
  const int T = N / 3, o = T / 5;
  // The grid is shifted up and left by 2T, so the pieces along the top and
  // left edges show their tabs.
  std::optional<Region> running;
  int i = 0;
  for (int x = -2 * T + N; x - N < s.W; x += 2 * N, ++i) {
    int j = 0;
    for (int y = -2 * T + N; y - N < s.H; y += 2 * N, ++j) {
      if (random.Random(1024) >= Step) continue;
      const Region piece = PuzzlePiece(x, y, N, T, o, (i + j) % 2 == 1);
      running = running ? running->Xor(piece) : piece;
    }
  }
  PaintThrough(running);
}

}  // namespace lumivane::transitions
