#pragma once

// Lines of text compared by their ink: the same letters made bold or
// slanted keep the shape of their rows, missing-glyph boxes do not.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lumivane::platform::helper {

// The ink of each row of a picture of dark text, on a transparent page or a
// light one, and how much there is in all.
struct RowInk {
  std::vector<double> rows;
  double total = 0;
};

inline RowInk InkOf(const QImage& image) {
  RowInk ink;
  for (int y = 0; y < image.height(); ++y) {
    double row = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      row += qAlpha(p) / 255.0 * (255 - qGray(p)) / 255.0;
    }
    ink.rows.push_back(row);
    ink.total += row;
  }
  return ink;
}

// How alike two pictures' ink is row by row (1: the same shape), at the
// vertical offset that matches them best, for letters whose baseline moved.
inline double Alike(const RowInk& a, const RowInk& b) {
  const int n = int(a.rows.size());
  const double meanA = a.total / n, meanB = b.total / n;
  double best = 0;
  for (int shift = -4; shift <= 4; ++shift) {
    double ab = 0, aa = 0, bb = 0;
    for (int y = 0; y < n; ++y) {
      const double da = a.rows[size_t(y)] - meanA;
      const double db = y + shift >= 0 && y + shift < n ? b.rows[size_t(y + shift)] - meanB : -meanB;
      ab += da * db, aa += da * da, bb += db * db;
    }
    if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
  }
  return best;
}

// `styled` draws the letters of `regular`: heavier when `bold`, as heavy
// otherwise (slanting moves ink along its row, not off it).
inline void ExpectSameLettersHeavier(const RowInk& styled, const RowInk& regular, bool bold,
                                     const std::string& what) {
  ASSERT_GT(regular.total, 20) << what << ": the regular letters are drawn";
  EXPECT_GT(Alike(styled, regular), 0.8) << what;
  if (bold)
    EXPECT_GT(styled.total / regular.total, 1.2) << what;
  else
    EXPECT_NEAR(styled.total / regular.total, 1, 0.1) << what;
}

}  // namespace lumivane::platform::helper
