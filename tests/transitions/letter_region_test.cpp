// Letter regions of the word effects: which text each step draws, the runs
// of a text bitmap scaled by hand, the region at the text's own size equal
// to its mask, scaled regions tiling the mask exactly, and the empty cases.
#include "transitions/letter_region.h"

#include <gtest/gtest.h>

#include "platform/raster/geometry.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {
namespace {

using platform::raster::kColorBlack;
using platform::raster::kColorWhite;
using platform::raster::PixelFromColor;

constexpr FontStyles kBold{.bold = true};

TIETransitionParams Word(const QString& word, uint16_t quality = 200) {
  TIETransitionParams p;
  p.WordTransWord = word;
  p.WordTransQuality = quality;
  return p;
}

TEST(LetterRegionTest, LettersFollowTheProgress) {
  const QString smile = QString::fromUcs4(U"A\U0001F600B");
  const struct {
    QString word;
    int step, first, last;
    bool whole;
    QString want;
  } cases[] = {
      {"HELLO", -5, 0, 512, false, "H"},
      {"HELLO", 0, 0, 512, false, "H"},
      {"HELLO", 102, 0, 512, false, "H"},  // Trunc(102 / 512 * 5) + 1 = 1
      {"HELLO", 103, 0, 512, false, "E"},
      {"HELLO", 204, 0, 512, false, "E"},
      {"HELLO", 205, 0, 512, false, "L"},
      {"HELLO", 410, 0, 512, false, "O"},
      {"HELLO", 511, 0, 512, false, "O"},
      {"HELLO", 512, 0, 512, false, "O"},
      {"HELLO", 1024, 0, 512, false, "O"},
      {"HELLO", 300, 0, 512, true, "HELLO"},
      {"AB", 700, 614, 1024, false, "A"},
      {"AB", 820, 614, 1024, false, "B"},
      {"Z", 300, 0, 512, false, "Z"},
      {"\"HI\"", 0, 0, 512, false, "HI"},
      {"\"HI\"", 300, 0, 512, false, "HI"},
      {"\"HI\"", 1024, 0, 512, false, "HI"},
      {"\"\"", 300, 0, 512, false, "X"},
      {"\"A", 0, 0, 512, false, "\""},
      {"\"A", 511, 0, 512, false, "A"},
      {smile, 200, 0, 512, false, QString::fromUcs4(U"\U0001F600")},  // never half a character
      {"AB", 50, 100, 100, false, "A"},                               // an empty range
      {"AB", 100, 100, 100, false, "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordEffectText(c.word, c.step, c.first, c.last, c.whole), c.want)
        << c.word.toStdString() << " at " << c.step;
  }
}

TEST(LetterRegionTest, RegionFromBitmapScalesRunsByHand) {
  // Text pixels (T) on key pixels (.):   row 0: T T . T    row 1: . T T T
  // scaled 2.5 across and 1.5 down to (10, 20), edges truncated.
  const TColor key = 0x0000FF;  // red
  Bitmap bitmap(4, 2);
  const char* rows[] = {"TT.T", ".TTT"};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      bitmap.SetPixel(x, y, rows[y][x] == 'T' ? PixelFromColor(0x00FF00) : PixelFromColor(key));
  const std::optional<Region> got = CreateRegionFromBitmap(bitmap, 10, 20, key, 3, 10);
  ASSERT_TRUE(got.has_value());
  const Rect want[] = {{10, 20, 15, 21}, {17, 20, 20, 21}, {12, 21, 20, 23}};
  EXPECT_EQ(*got, Region::FromRects(want));
  // Scaled to nothing: the runs are there, the region is empty.
  const std::optional<Region> flat = CreateRegionFromBitmap(bitmap, 10, 20, key, 0, 10);
  ASSERT_TRUE(flat.has_value());
  EXPECT_TRUE(flat->empty());
  // No text pixel at all, or no bitmap: no region.
  Bitmap blank(3, 3);
  blank.Fill(PixelFromColor(key));
  EXPECT_FALSE(CreateRegionFromBitmap(blank, 0, 0, key, 3, 3).has_value());
  EXPECT_FALSE(CreateRegionFromBitmap(Bitmap(), 0, 0, key, 3, 3).has_value());
}

// A height at which the text bitmap of "A" is exactly that high.
int OwnHeight(const QString& text) {
  int h = 60;
  for (int i = 0; i < 5; ++i) {
    const int got = CreateTextBitmap(text, h, "Arial", true, kColorWhite, kBold, kColorBlack).height();
    if (got == h) return h;
    h = got;
  }
  return h;
}

TEST(LetterRegionTest, AtItsOwnSizeTheRegionIsTheLetterMask) {
  for (const QString& text : {QStringLiteral("A"), QStringLiteral("W"), QStringLiteral("g")}) {
    const int h = OwnHeight(text);
    const Bitmap mask = CreateTextBitmap(text, h, "Arial", true, kColorWhite, kBold, kColorBlack);
    ASSERT_EQ(mask.height(), h);
    TIETransitionParams params = Word(text);
    const Rect rect{7, 9, 7 + mask.width(), 9 + h};
    const std::optional<Region> region = CreateRegionFromLetter(params, rect, 0, 0, 512, false, true);
    ASSERT_TRUE(region.has_value());
    long long text_pixels = 0;
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        const bool is_text = mask.Pixel(x, y) == PixelFromColor(kColorBlack);
        text_pixels += is_text;
        ASSERT_EQ(region->Contains(7 + x, 9 + y), is_text) << text.toStdString() << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(region->Area(), text_pixels);
  }
}

TEST(LetterRegionTest, ScaledRegionsTileTheMaskExactly) {
  // Each text pixel of the drawing becomes the cell between the truncated
  // scaled positions of its edges; neighbouring cells share their edges, so
  // the region is exactly the union of the text pixels' cells, inside the
  // fitted box, which is centred in the rectangle.
  const struct {
    QString text;
    Rect rect;
    bool cell_height;
  } cases[] = {{"A", {0, 0, 333, 500}, true},
               {"W", {10, 10, 710, 210}, true},
               {"g", {5, 5, 45, 45}, false},
               {"HI", {3, 1, 903, 301}, true},
               {"Q", {0, 0, 97, 1000}, false}};
  for (const auto& c : cases) {
    TIETransitionParams params = Word(c.text);
    const std::optional<Region> region =
        CreateRegionFromLetter(params, c.rect, 0, 0, 512, true, c.cell_height);
    ASSERT_TRUE(region.has_value());
    const int height = std::min(c.rect.height(), 200);
    const Bitmap mask =
        CreateTextBitmap(c.text, height, "Arial", c.cell_height, kColorWhite, kBold, kColorBlack);
    const Rect fit = platform::raster::GetImageRectWithinArea(mask.width(), mask.height(), c.rect);
    EXPECT_TRUE(fit.width() == c.rect.width() || fit.height() == c.rect.height());
    EXPECT_LE(std::abs((fit.left - c.rect.left) - (c.rect.right - fit.right)), 1);
    EXPECT_LE(std::abs((fit.top - c.rect.top) - (c.rect.bottom - fit.bottom)), 1);
    const int h = fit.height();
    const int w = int(std::nearbyint(double(mask.width()) / mask.height() * h));
    const long double xs = (long double)w / mask.width(), ys = (long double)h / mask.height();
    std::vector<Rect> cells;
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        if (mask.Pixel(x, y) != PixelFromColor(kColorBlack)) continue;
        cells.push_back(Rect{fit.left + int(x * xs), fit.top + int(y * ys), fit.left + int((x + 1) * xs),
                             fit.top + int((y + 1) * ys)});
      }
    }
    EXPECT_EQ(*region, Region::FromRects(cells)) << c.text.toStdString();
    const Rect e = region->extents();
    EXPECT_TRUE(e.left >= fit.left && e.top >= fit.top && e.right <= fit.right && e.bottom <= fit.bottom);
    EXPECT_GT(region->Area(), 0);
  }
}

TEST(LetterRegionTest, TheDrawingHeightIsTheSmallerOfBoxAndQuality) {
  const Rect rect{0, 0, 60, 40};
  TIETransitionParams p200 = Word("R", 200), p40 = Word("R", 40), p12 = Word("R", 12);
  const auto at200 = CreateRegionFromLetter(p200, rect, 0, 0, 512, false, true);
  const auto at40 = CreateRegionFromLetter(p40, rect, 0, 0, 512, false, true);
  const auto at12 = CreateRegionFromLetter(p12, rect, 0, 0, 512, false, true);
  EXPECT_EQ(*at200, *at40);
  EXPECT_NE(*at12, *at40);  // drawn 12 high and scaled up: coarser
  // Character height draws larger glyphs in the same box than cell height.
  TIETransitionParams h = Word("H");
  const Rect box{0, 0, 200, 200};
  EXPECT_GT(CreateRegionFromLetter(h, box, 0, 0, 512, false, false)->Area(),
            CreateRegionFromLetter(h, box, 0, 0, 512, false, true)->Area());
}

TEST(LetterRegionTest, WideBoxCentresTheLetter) {
  TIETransitionParams p = Word("O");
  const auto region = CreateRegionFromLetter(p, Rect{0, 0, 400, 200}, 0, 0, 512, false, true);
  const Rect e = region->extents();
  EXPECT_GT(e.left, 100);
  EXPECT_LT(e.right, 300);
  EXPECT_LE(std::abs(e.left - (400 - e.right)), 20);
}

TEST(LetterRegionTest, EmptyAndNullCases) {
  TIETransitionParams p = Word("A");
  for (const Rect& r : {Rect{10, 10, 100, 10}, Rect{10, 10, 10, 100}, Rect{10, 10, 100, 0}}) {
    const auto region = CreateRegionFromLetter(p, r, 0, 0, 512, false, true);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->empty());
  }
  TIETransitionParams space = Word(" ");
  EXPECT_FALSE(CreateRegionFromLetter(space, Rect{0, 0, 100, 100}, 0, 0, 512, false, true).has_value());
}

TEST(LetterRegionTest, RepairsStayInTheParameters) {
  TIETransitionParams p;
  p.WordTransWord = "";
  p.WordTransFontName = "";
  p.WordTransQuality = 5;
  EXPECT_TRUE(CreateRegionFromLetter(p, Rect{0, 0, 50, 50}, 0, 0, 512, false, true).has_value());
  EXPECT_EQ(p.WordTransWord, "A");
  EXPECT_EQ(p.WordTransFontName, "Arial");
  EXPECT_EQ(p.WordTransQuality, 200);
  // The engine repairs its own copy, and its drawing memo follows the letter.
  TIETransitionEffects engine;
  engine.Params().WordTransWord = "";
  const Rect box{0, 0, 80, 80};
  const auto a = engine.CreateRegionFromLetter(box, 0, 0, 512, false, true);
  EXPECT_EQ(engine.Params().WordTransWord, "A");
  engine.Params().WordTransWord = "IT";
  const auto i = engine.CreateRegionFromLetter(box, 0, 0, 512, false, true);
  const auto t = engine.CreateRegionFromLetter(box, 400, 0, 512, false, true);
  EXPECT_NE(*i, *a);
  EXPECT_NE(*t, *i);
  EXPECT_EQ(*engine.CreateRegionFromLetter(box, 0, 0, 512, false, true), *i);
  TIETransitionParams fresh = Word("IT");
  EXPECT_EQ(*CreateRegionFromLetter(fresh, box, 400, 0, 512, false, true), *t);
}

}  // namespace
}  // namespace lumivane::transitions
