#include "platform/core/file_mask.h"

#include <gtest/gtest.h>

namespace lumivane::platform {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool match;
};

TEST(FileMask, WildcardsSetsAndCase) {
  const MaskCase cases[] = {
      {"photo.jpg", "*.jpg", true},
      {"PHOTO.JPG", "*.jpg", true},  // letters compare without case
      {"photo.jpeg", "*.jpg", false},
      {"photo.jpg.bak", "*.jpg", false},  // the whole name must match
      {"a.jpg", "?.jpg", true},
      {"ab.jpg", "?.jpg", false},
      {".jpg", "?.jpg", false},
      {"img7.png", "img[0-9].png", true},
      {"imgx.png", "img[0-9].png", false},
      {"IMGB.png", "img[a-c].png", true},
      {"imgb.png", "img[!a-c].png", false},
      {"imgz.png", "img[!a-c].png", true},
      {"img].png", "img[]].png", true},
      {"img1.png", "img[1.png", false},  // a set without "]" matches nothing
      {"a.b.c", "*.*", true},
      {"noext", "*.*", false},
      {"noext", "*", true},
      {"", "*", true},
      {"", "", true},
      {"x", "", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},  // no blow-up on many stars
      {"holiday-2021.tif", "*day*.ti?", true},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
        << c.name << " vs " << c.mask;
}

TEST(FileMask, ListTakesTheMasksInTurnAndKeepsBlanks) {
  const MaskCase cases[] = {
      {"a.png", "*.jpg;*.png", true},  // the second mask alone matches
      {"a.gif", "*.jpg;*.png", false},
      {"a.JPG", "*.jpg;*.png", true},
      {"a.png", "*.jpg; *.png", false},  // the blank is part of the mask
      {" a.png", "*.jpg; *.png", true},
      {"a.png", "*.jpg;;*.png", true},
      {"", "*.jpg;", true},  // an empty last mask matches the empty name
      {"a.png", "", false},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(MatchesMaskList(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
        << c.name << " vs " << c.mask;
}

}  // namespace
}  // namespace lumivane::platform
