/*
 * Checks the transition parameters: the values a new object holds, the predicates that report
 * whether the word and font name differ from their defaults, and Assign. Assign must copy every
 * field by value from another parameter object or a class derived from it, and must leave a target
 * assigned onto itself unchanged. Any other source, null included, must throw an EIEException
 * reading "Invalid Source" and change nothing.
 */
#include "transitions/transition_params.h"

#include <gtest/gtest.h>

#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EIEException;

TEST(TransitionParamsTest, NewObjectHoldsTheDefaults) {
  const TIETransitionParams p;
  EXPECT_FALSE(p.AlternativeStyle);
  EXPECT_EQ(p.TransitionShape, TIEShape::iesStar6);
  // The numeric value is pinned as well as the name, so reordering the shape enumeration fails
  // here.
  EXPECT_EQ(int(p.TransitionShape), 15);
  EXPECT_EQ(p.WipeLineColor, 0x004646FF);
  EXPECT_EQ(p.WipeLineWidth, 2);
  EXPECT_EQ(p.Timing, TIETransitionTiming::iettLinear);
  EXPECT_EQ(p.WordTransWord, QStringLiteral("A"));
  EXPECT_EQ(p.WordTransFontName, QStringLiteral("Arial"));
  EXPECT_EQ(p.WordTransFontStyle, (FontStyles{.bold = true}));
  EXPECT_EQ(p.WordTransQuality, 200);
  EXPECT_FALSE(p.IsWordTransWordStored());
  EXPECT_FALSE(p.IsWordTransFontNameStored());
}

TEST(TransitionParamsTest, StoredPredicatesCompareExactly) {
  TIETransitionParams p;
  const struct {
    QString word;
    bool stored;
  } words[] = {{"B", true}, {"A", false}, {"a", true}, {"", true}, {"A ", true}};
  // Only the exact default "A" counts as not stored. Lower case, an empty word and a trailing
  // space all count as stored, so the check neither folds case nor trims.
  for (const auto& w : words) {
    p.WordTransWord = w.word;
    EXPECT_EQ(p.IsWordTransWordStored(), w.stored) << w.word.toStdString();
  }
  p.WordTransFontName = "arial";
  EXPECT_TRUE(p.IsWordTransFontNameStored());
  p.WordTransFontName = "Arial";
  EXPECT_FALSE(p.IsWordTransFontNameStored());
}

TEST(TransitionParamsTest, AssignCopiesEveryFieldByValue) {
  TIETransitionParams source;
  source.AlternativeStyle = true;
  source.TransitionShape = TIEShape::iesHeart;
  source.WipeLineColor = 0x123456;
  source.WipeLineWidth = 7;
  source.Timing = TIETransitionTiming::iettLogarithmic;
  source.WordTransWord = "HELLO";
  source.WordTransFontName = "DejaVu Sans";
  source.WordTransFontStyle = FontStyles{.italic = true, .underline = true};
  source.WordTransQuality = 100;
  TIETransitionParams copy;
  copy.Assign(&source);
  EXPECT_EQ(copy, source);
  // Changing the source afterwards leaves the copy alone, so the fields were copied, not shared.
  source.WordTransWord = "CHANGED";
  source.AlternativeStyle = false;
  EXPECT_EQ(copy.WordTransWord, QStringLiteral("HELLO"));
  EXPECT_TRUE(copy.AlternativeStyle);
  copy.Assign(&copy);  // onto itself: unchanged
  EXPECT_EQ(copy.WordTransWord, QStringLiteral("HELLO"));
}

TEST(TransitionParamsTest, AssignFromAnythingElseRaisesAndCopiesNothing) {
  class Other : public TPersistent {};
  TIETransitionParams target;
  target.WordTransWord = "KEEP";
  const Other other;
  // A sibling TPersistent and a null pointer both throw, and the target keeps "KEEP" after each.
  for (const TPersistent* source :
       {static_cast<const TPersistent*>(&other), static_cast<const TPersistent*>(nullptr)}) {
    try {
      target.Assign(source);
      FAIL() << "no exception";
    } catch (const EIEException& e) {
      EXPECT_EQ(e.message(), QStringLiteral("Invalid Source"));
    }
    EXPECT_EQ(target.WordTransWord, QStringLiteral("KEEP"));
  }
  // A class derived from the parameters is a valid source.
  struct Derived : TIETransitionParams {};
  Derived derived;
  derived.WipeLineWidth = 9;
  target.Assign(&derived);
  EXPECT_EQ(target.WipeLineWidth, 9);
}

}  // namespace
}  // namespace lumivane::transitions
