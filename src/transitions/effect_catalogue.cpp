// The effect catalogue: every selectable effect's display name, its dispatch
// group and the routine that draws it with its arguments.
#include "transitions/effect_catalogue.h"

#include <algorithm>

namespace lumivane::transitions {

namespace {

using R = EffectRoutine;
using enum TTransitionCategory;

// An argument as the catalogue writes it: a constant, or a value taken from
// the settings, the engine or the step when the frame is drawn.
struct ArgSpec {
  // What an argument slot holds. Int, Bool and Single are constants kept in value. The last four
  // kinds carry no value and are looked up by ResolveEffectCall every time a frame is resolved, so
  // a change of settings or background shows on the next frame. None marks the end of a row's
  // list.
  enum class Kind : uint8_t {
    // The default kind. An ArgSpec left unset in a row's args array is None, and ResolveEffectCall
    // stops at the first one, so rows list their arguments from the front with no gaps.
    None,
    // A whole-number constant, such as a direction code or a count; shape codes are passed this
    // way too.
    Int,
    // A yes/no constant, passed on as Bool with i set to 1 or 0.
    Bool,
    // A floating-point constant, passed on as it is written in the row.
    Single,
    AlternativeStyle,  // the settings' AlternativeStyle
    TransitionShape,   // the settings' TransitionShape
    Background,        // the engine's Background colour
    ExplosionAngle,    // 0 on odd steps, 180 on even ones
  };
  Kind kind = Kind::None;
  // One float serves every constant kind. Ints and shape codes are stored as whole floats, which
  // stay exact up to 16777216, and a bool is stored as 1 or 0. The looked-up kinds leave it at 0.
  float value = 0;
};

// A whole-number constant. int(value) in ResolveEffectCall gives it back unchanged, so I(18) comes
// out as 18.
constexpr ArgSpec I(int v) { return {ArgSpec::Kind::Int, float(v)}; }
// A bool constant, stored as 1.0f or 0.0f and turned back into 1 or 0 when resolved.
constexpr ArgSpec B(bool v) { return {ArgSpec::Kind::Bool, v ? 1.0f : 0.0f}; }
// A float constant, which ResolveEffectCall passes through without conversion.
constexpr ArgSpec F(float v) { return {ArgSpec::Kind::Single, v}; }
constexpr ArgSpec S(int shape) { return I(shape); }
constexpr ArgSpec S(TIEShape shape) { return I(int(shape)); }
// These four store only a kind. Their value is read from the settings, the engine's background or
// the step when the call is resolved.
constexpr ArgSpec AltStyle() { return {ArgSpec::Kind::AlternativeStyle, 0}; }
constexpr ArgSpec ParamShape() { return {ArgSpec::Kind::TransitionShape, 0}; }
constexpr ArgSpec Background() { return {ArgSpec::Kind::Background, 0}; }
// Alternates frame by frame: step 7 gives 0 and step 8 gives 180.
constexpr ArgSpec OddEvenAngle() { return {ArgSpec::Kind::ExplosionAngle, 0}; }

// One catalogue entry. name, category and overlay go into IETransitionList, group is reported by
// EffectGroup, and routine and args become the EffectCall that draws a frame.
struct Row {
  // The display name shown by EffectName and in the menu texts.
  const char* name;
  // The category copied into IETransitionList; the lookups in this file do not read it.
  TTransitionCategory category;
  bool overlay;
  // 1 or 2 in every row. EffectGroup answers 0 for iettNone and 2 for a type without a row.
  uint8_t group;
  // The routine named in the resolved EffectCall. Many rows share one routine and differ only in
  // their arguments, as ExpandOutEx does with I(0) to I(7).
  EffectRoutine routine;
  // Up to eight arguments, in the order the routine takes them. Slots that are not written stay
  // None and end the list. Rows 115 and 117 use all eight, so their calls run to the end of the
  // array.
  std::array<ArgSpec, 8> args;
};

// Effect n is row n - 1.
// clang-format off
constexpr Row kRows[kLastEffect] = {
    {"Cross Fade", tcGeneral, false, 1, R::CrossDissolve, {}},  // 1
    {"Fade Out", tcGeneral, false, 1, R::FadeOut, {Background()}},  // 2
    {"Fade In", tcGeneral, false, 1, R::FadeIn, {Background()}},  // 3
    {"Fade Out then In", tcGeneral, false, 1, R::FadeOutIn, {}},  // 4
    {"Wipe Left to Right", tcWipes, false, 1, R::LeftRight, {}},  // 5
    {"Zigzag Wipe Left to Right", tcSpecialWipes, false, 2, R::ZigzagLeftRightEx, {B(true), B(true)}},  // 6
    {"Wipe Right to Left", tcWipes, false, 1, R::RightLeft, {}},  // 7
    {"Zigzag Wipe Right to Left", tcSpecialWipes, false, 2, R::ZigzagLeftRightEx, {B(false), B(true)}},  // 8
    {"Wipe Top to Bottom", tcWipes, false, 1, R::UpDown, {}},  // 9
    {"Zigzag Wipe Top to Bottom", tcSpecialWipes, false, 2, R::ZigzagUpDownEx, {B(true), B(true)}},  // 10
    {"Wipe Bottom to Top", tcWipes, false, 1, R::DownUp, {}},  // 11
    {"Zigzag Wipe Bottom to Top", tcSpecialWipes, false, 2, R::ZigzagUpDownEx, {B(false), B(true)}},  // 12
    {"Slide from Top Left", tcSlides, true, 1, R::SlideEx, {I(4)}},  // 13
    {"Slide from Top Right", tcSlides, true, 1, R::SlideEx, {I(5)}},  // 14
    {"Slide from Bottom Left", tcSlides, true, 1, R::SlideEx, {I(6)}},  // 15
    {"Slide from Bottom Right", tcSlides, true, 1, R::SlideEx, {I(7)}},  // 16
    {"Push Left to Right", tcPushes, false, 1, R::MoveLeftRight1, {}},  // 17
    {"Slide Out Left to Right", tcPushes, false, 1, R::MoveLeftRight2, {}},  // 18
    {"Push Right to Left", tcPushes, false, 1, R::MoveRightLeft1, {}},  // 19
    {"Slide Out Right to Left", tcPushes, true, 1, R::MoveRightLeft2, {}},  // 20
    {"Push Top to Bottom", tcPushes, false, 1, R::MoveUpDown1, {}},  // 21
    {"Slide Out Top to Bottom", tcPushes, false, 1, R::MoveUpDown2, {}},  // 22
    {"Push Bottom to Top", tcPushes, false, 1, R::MoveDownUp1, {}},  // 23
    {"Slide Out Bottom to Top", tcPushes, false, 1, R::MoveDownUp2, {}},  // 24
    {"Random Points", tcRandoms, false, 1, R::RandomPoints, {}},  // 25
    {"Random Boxes", tcRandoms, false, 1, R::RandomBoxes, {}},  // 26
    {"Wipe Out from Center", tcCenterWipes, false, 1, R::Center1, {}},  // 27
    {"Wipe In to Center", tcCenterWipes, false, 1, R::Center2, {}},  // 28
    {"Expand Out from Center", tcExpands, false, 1, R::CenterZoom1, {}},  // 29
    {"Expand In to Center", tcExpands, false, 1, R::CenterZoom2, {}},  // 30
    {"Expand from Left", tcExpands, false, 2, R::ExpandOutEx, {I(0)}},  // 31
    {"Expand from Right", tcExpands, false, 2, R::ExpandOutEx, {I(1)}},  // 32
    {"Expand from Top", tcExpands, false, 2, R::ExpandOutEx, {I(2)}},  // 33
    {"Expand from Bottom", tcExpands, false, 2, R::ExpandOutEx, {I(3)}},  // 34
    {"Expand from Top Left", tcExpands, false, 2, R::ExpandOutEx, {I(4)}},  // 35
    {"Expand from Top Right", tcExpands, false, 2, R::ExpandOutEx, {I(5)}},  // 36
    {"Expand from Bottom Left", tcExpands, false, 2, R::ExpandOutEx, {I(6)}},  // 37
    {"Expand from Bottom Right", tcExpands, false, 2, R::ExpandOutEx, {I(7)}},  // 38
    {"Expand in from Left", tcExpands, false, 2, R::ExpandInEx, {I(0)}},  // 39
    {"Expand in from Right", tcExpands, false, 2, R::ExpandInEx, {I(1)}},  // 40
    {"Expand in from Top", tcExpands, false, 2, R::ExpandInEx, {I(2)}},  // 41
    {"Expand in from Bottom", tcExpands, false, 2, R::ExpandInEx, {I(3)}},  // 42
    {"Expand in to Vertical Center", tcExpands, false, 2, R::ExpandInEx, {I(18)}},  // 43
    {"Expand in to Horizon", tcExpands, false, 2, R::ExpandInEx, {I(19)}},  // 44
    {"Expand in from Sides", tcExpands, false, 2, R::ExpandInEx, {I(8)}},  // 45
    {"Expand in from Top and Bottom", tcExpands, false, 2, R::ExpandInEx, {I(9)}},  // 46
    {"Expand out from Horizon", tcExpands, false, 2, R::ExpandOutFromHorizon, {}},  // 47
    {"Expand out from Vertical Center", tcExpands, false, 2, R::ExpandOutFromVerticalCenter, {}},  // 48
    {"Wipe from Top Left", tcWipes, false, 2, R::WipeFromEx, {I(4)}},  // 49
    {"Wipe from Top Right", tcWipes, false, 2, R::WipeFromEx, {I(5)}},  // 50
    {"Wipe from Bottom Left", tcWipes, false, 2, R::WipeFromEx, {I(6)}},  // 51
    {"Wipe from Bottom Right", tcWipes, false, 2, R::WipeFromEx, {I(7)}},  // 52
    {"Wipe in from Top and Bottom", tcCenterWipes, false, 2, R::WipeInFromTopAndBottom, {}},  // 53
    {"Wipe from Horizon", tcCenterWipes, false, 2, R::WipeFromHorizon, {}},  // 54
    {"Wipe in from Sides", tcCenterWipes, false, 2, R::WipeInFromSides, {}},  // 55
    {"Wipe out from Vertical Center", tcCenterWipes, false, 2, R::WipeOutFromVerticalCenter, {}},  // 56
    {"Build up from Left", tcExpands, false, 2, R::BuildUpEx, {I(0)}},  // 57
    {"Build up from Right", tcExpands, false, 2, R::BuildUpEx, {I(1)}},  // 58
    {"Build up from Top", tcExpands, false, 2, R::BuildUpEx, {I(2)}},  // 59
    {"Build up from Bottom", tcExpands, false, 2, R::BuildUpEx, {I(3)}},  // 60
    {"Unroll from Left", tcSlides, true, 2, R::UnrollFromLeft, {}},  // 61
    {"Unroll from Right", tcSlides, true, 2, R::UnrollFromRight, {}},  // 62
    {"Unroll from Top", tcSlides, true, 2, R::UnrollFromTop, {}},  // 63
    {"Unroll from Bottom", tcSlides, true, 2, R::UnrollFromBottom, {}},  // 64
    {"Slide in from Left", tcSlides, true, 2, R::SlideInEx, {I(0)}},  // 65
    {"Slide in from Right", tcSlides, true, 2, R::SlideInEx, {I(1)}},  // 66
    {"Slide in from Top", tcSlides, true, 2, R::SlideInEx, {I(2)}},  // 67
    {"Slide in from Bottom", tcSlides, true, 2, R::SlideInEx, {I(3)}},  // 68
    {"Shrink to Top Left", tcShrinks, false, 2, R::ShrinkToEx, {I(14)}},  // 69
    {"Shrink to Top Right", tcShrinks, false, 2, R::ShrinkToEx, {I(15)}},  // 70
    {"Shrink to Bottom Left", tcShrinks, false, 2, R::ShrinkToEx, {I(16)}},  // 71
    {"Shrink to Bottom Right", tcShrinks, false, 2, R::ShrinkToEx, {I(17)}},  // 72
    {"Shrink to Center", tcShrinks, false, 2, R::ShrinkToEx, {I(20)}},  // 73
    {"Quarters Wipe in to Center", tcCenterWipes, false, 2, R::QuartersWipeInToCenter, {}},  // 74
    {"Quarters Expand to Center", tcExpands, false, 2, R::QuartersExpandToCenter, {}},  // 75
    {"Quarters Slide in to Center", tcSlides, false, 2, R::QuartersSlideInToCenter, {}},  // 76
    {"Curved Wipe from Left", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(0)}},  // 77
    {"Curved Wipe from Right", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(1)}},  // 78
    {"Curved Wipe from Top", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(2)}},  // 79
    {"Curved Wipe from Bottom", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(3)}},  // 80
    {"Curved Wipe from Top Left", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(4)}},  // 81
    {"Curved Wipe from Top Right", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(5)}},  // 82
    {"Curved Wipe from Bottom Left", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(6)}},  // 83
    {"Curved Wipe from Bottom Right", tcCurvedWipes, false, 2, R::CurvedWipeEx, {I(7)}},  // 84
    {"Bars in from Left", tcBars, false, 2, R::BarsEx, {I(2), I(0)}},  // 85
    {"Bars in from Right", tcBars, false, 2, R::BarsEx, {I(1), I(0)}},  // 86
    {"Bars from Top", tcBars, false, 2, R::BarsEx, {I(0), I(2)}},  // 87
    {"Bars from Bottom", tcBars, false, 2, R::BarsEx, {I(0), I(1)}},  // 88
    {"Bars Left then Right", tcBars, false, 2, R::BarsEx, {I(4), I(0)}},  // 89
    {"Bars Right then Left", tcBars, false, 2, R::BarsEx, {I(5), I(0)}},  // 90
    {"Bars Top then Bottom", tcBars, false, 2, R::BarsEx, {I(0), I(4)}},  // 91
    {"Bars Bottom then Top", tcBars, false, 2, R::BarsEx, {I(0), I(5)}},  // 92
    {"Bars from both Sides", tcBars, false, 2, R::BarsEx, {I(3), I(0)}},  // 93
    {"Bars from Top and Bottom", tcBars, false, 2, R::BarsEx, {I(0), I(3)}},  // 94
    {"Shredded from Left", tcShreds, false, 2, R::ShredEx, {I(2), I(0)}},  // 95
    {"Shredded from Right", tcShreds, false, 2, R::ShredEx, {I(1), I(0)}},  // 96
    {"Shredded from Top", tcShreds, false, 2, R::ShredEx, {I(0), I(2)}},  // 97
    {"Shredded from Bottom", tcShreds, false, 2, R::ShredEx, {I(0), I(1)}},  // 98
    {"Shredded from Top and Left", tcShreds, false, 2, R::ShredEx, {I(2), I(2)}},  // 99
    {"Shredded from Top and Right", tcShreds, false, 2, R::ShredEx, {I(1), I(2)}},  // 100
    {"Shredded from Bottom and Left", tcShreds, false, 2, R::ShredEx, {I(2), I(1)}},  // 101
    {"Shredded from Bottom and Right", tcShreds, false, 2, R::ShredEx, {I(1), I(1)}},  // 102
    {"Shredded from Horizon and Left", tcShreds, false, 2, R::ShredEx, {I(2), I(3)}},  // 103
    {"Shredded from Horizon and Right", tcShreds, false, 2, R::ShredEx, {I(1), I(3)}},  // 104
    {"Shredded from Top and Vertical Center", tcShreds, false, 2, R::ShredEx, {I(3), I(2)}},  // 105
    {"Shredded from Bottom and Vertical Center", tcShreds, false, 2, R::ShredEx, {I(3), I(1)}},  // 106
    {"Shredded from Center", tcShreds, false, 2, R::ShredEx, {I(3), I(3)}},  // 107
    {"Shredded to Center", tcShreds, false, 2, R::ShredEx, {I(4), I(4)}},  // 108
    {"Shredded in to Horizon", tcShreds, false, 2, R::ShredEx, {I(0), I(4)}},  // 109
    {"Shredded in to Vertical Center", tcShreds, false, 2, R::ShredEx, {I(4), I(0)}},  // 110
    {"Shredded out from Horizon", tcShreds, false, 2, R::ShredEx, {I(0), I(3)}},  // 111
    {"Shredded out from Vertical Center", tcShreds, false, 2, R::ShredEx, {I(3), I(0)}},  // 112
    {"Expanding Rectangles", tcMultiExpanders, false, 2, R::ExpandingRectangles, {}},  // 113
    {"Expanding Triangles", tcMultiExpanders, false, 2, R::ExpandingTriangles, {}},  // 114
    {"Expanding Circles", tcMultiExpanders, false, 2, R::ExpandShapeEx, {S(kShapeCircle), S(kShapeCircle), I(10), I(20), F(3.0f), F(3.0f), I(0), I(0)}},  // 115
    {"Expanding Diamonds", tcMultiExpanders, false, 2, R::ExpandingDiamonds, {}},  // 116
    {"Circular Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), S(kShapeCircle), S(kShapeCircle), F(1.0f), F(1.0f), I(0), I(0), AltStyle()}},  // 117
    {"Circular Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), S(kShapeCircle), S(kShapeCircle), F(1.0f), F(1.0f), I(0), I(0), AltStyle()}},  // 118
    {"Crisscross Wipe from Top Left", tcAngledWipes, false, 2, R::BarsEx, {I(2), I(2)}},  // 119
    {"Crisscross Wipe from Top Right", tcAngledWipes, false, 2, R::BarsEx, {I(1), I(2)}},  // 120
    {"Crisscross Wipe from Bottom Left", tcAngledWipes, false, 2, R::BarsEx, {I(2), I(1)}},  // 121
    {"Crisscross Wipe from Bottom Right", tcAngledWipes, false, 2, R::BarsEx, {I(1), I(1)}},  // 122
    {"Crisscross Wipe Bounce from Top Left", tcAngledWipes, false, 2, R::BarsEx, {I(4), I(4)}},  // 123
    {"Crisscross Wipe Bounce from Top Right", tcAngledWipes, false, 2, R::BarsEx, {I(5), I(4)}},  // 124
    {"Crisscross Wipe Bounce from Bottom Left", tcAngledWipes, false, 2, R::BarsEx, {I(4), I(5)}},  // 125
    {"Crisscross Wipe Bounce from Bottom Right", tcAngledWipes, false, 2, R::BarsEx, {I(5), I(5)}},  // 126
    {"Crisscross Wipe from Left Right and Top", tcAngledWipes, false, 2, R::BarsEx, {I(3), I(2)}},  // 127
    {"Crisscross Wipe from Left Right and Bottom", tcAngledWipes, false, 2, R::BarsEx, {I(3), I(1)}},  // 128
    {"Crisscross Wipe from Left Top and Bottom", tcAngledWipes, false, 2, R::BarsEx, {I(2), I(3)}},  // 129
    {"Crisscross Wipe from Top Left Right and Bottom", tcAngledWipes, false, 2, R::BarsEx, {I(3), I(3)}},  // 130
    {"Crisscross Wipe from Right Top and Bottom", tcAngledWipes, false, 2, R::BarsEx, {I(1), I(3)}},  // 131
    {"Crisscross Wipe from Bottom Left Top Right", tcAngledWipes, false, 2, R::CrisscrossWipeFromBottomLeftTopRight, {}},  // 132
    {"Wipe diagonal from Top Left", tcAngledWipes, false, 2, R::WipeDiagonalEx, {I(4)}},  // 133
    {"Wipe diagonal from Top Right", tcAngledWipes, false, 2, R::WipeDiagonalEx, {I(5)}},  // 134
    {"Wipe diagonal from Bottom Left", tcAngledWipes, false, 2, R::WipeDiagonalEx, {I(6)}},  // 135
    {"Wipe diagonal from Bottom Right", tcAngledWipes, false, 2, R::WipeDiagonalEx, {I(7)}},  // 136
    {"Diagonal Sweep Clockwise", tcAngledWipes, false, 2, R::DiagonalSweepEx, {B(true)}},  // 137
    {"Diagonal Sweep Counter-Clockwise", tcAngledWipes, false, 2, R::DiagonalSweepEx, {B(false)}},  // 138
    {"Half Sweep Clockwise", tcRotates, false, 2, R::HalfClockSweepEx, {B(true)}},  // 139
    {"Half Sweep Counter-Clockwise", tcRotates, false, 2, R::HalfClockSweepEx, {B(false)}},  // 140
    {"Starburst Clockwise", tcRotates, false, 2, R::StarburstFromCenterEx, {B(true)}},  // 141
    {"Starburst Counter-Clockwise", tcRotates, false, 2, R::StarburstFromCenterEx, {B(false)}},  // 142
    {"Rotational Rectangle Clockwise", tcRotates, false, 2, R::RotationalRectangleEx, {B(true)}},  // 143
    {"Rotational Rectangle Counter-Clockwise", tcRotates, false, 2, R::RotationalRectangleEx, {B(false)}},  // 144
    {"Rotational Star Clockwise", tcRotates, false, 2, R::RotationalStarEx, {B(true)}},  // 145
    {"Rotational Star Counter-Clockwise", tcRotates, false, 2, R::RotationalStarEx, {B(false)}},  // 146
    {"Speckled Wipe from Left", tcBars, false, 2, R::SpeckledWipeEx, {I(2), I(0)}},  // 147
    {"Speckled Wipe from Right", tcBars, false, 2, R::SpeckledWipeEx, {I(1), I(0)}},  // 148
    {"Speckled Wipe from Top", tcBars, false, 2, R::SpeckledWipeEx, {I(0), I(2)}},  // 149
    {"Speckled Wipe from Bottom", tcBars, false, 2, R::SpeckledWipeEx, {I(0), I(1)}},  // 150
    {"Push Left and Slide out", tcPushes, false, 2, R::PushAndSlideOutEx, {I(10)}},  // 151
    {"Push Right and Slide out", tcPushes, false, 2, R::PushAndSlideOutEx, {I(11)}},  // 152
    {"Push up and Slide out", tcPushes, false, 2, R::PushAndSlideOutEx, {I(12)}},  // 153
    {"Push down and Slide out", tcPushes, false, 2, R::PushAndSlideOutEx, {I(13)}},  // 154
    {"Push and Squeeze Left", tcPushes, false, 2, R::PushAndSqueezeEx, {I(10)}},  // 155
    {"Push and Squeeze Right", tcPushes, false, 2, R::PushAndSqueezeEx, {I(11)}},  // 156
    {"Push and Squeeze up", tcPushes, false, 2, R::PushAndSqueezeEx, {I(12)}},  // 157
    {"Push and Squeeze down", tcPushes, false, 2, R::PushAndSqueezeEx, {I(13)}},  // 158
    {"Horizontal Blinds", tcSpecialWipes, false, 2, R::HorizontalBlinds, {}},  // 159
    {"Vertical Blinds", tcSpecialWipes, false, 2, R::VerticalBlinds, {}},  // 160
    {"Uneven Blinds from Left", tcSpecialWipes, false, 2, R::UnevenBlindsFromLeft, {}},  // 161
    {"Uneven Blinds from Right", tcSpecialWipes, false, 2, R::UnevenBlindsFromRight, {}},  // 162
    {"Uneven Blinds from Top", tcSpecialWipes, false, 2, R::UnevenBlindsFromTop, {}},  // 163
    {"Uneven Blinds from Bottom", tcSpecialWipes, false, 2, R::UnevenBlindsFromBottom, {}},  // 164
    {"Wide Bars from the Left", tcBars, false, 2, R::WideBarsEx, {I(0)}},  // 165
    {"Wide Bars from the Right", tcBars, false, 2, R::WideBarsEx, {I(1)}},  // 166
    {"Wide Bars from the Top", tcBars, false, 2, R::WideBarsEx, {I(2)}},  // 167
    {"Wide Bars from the Bottom", tcBars, false, 2, R::WideBarsEx, {I(3)}},  // 168
    {"Spiralling Rectangle Clockwise", tcSpecialWipes, false, 2, R::SpirallingRectangleEx, {B(true)}},  // 169
    {"Spiralling Rectangle Counter-Clockwise", tcSpecialWipes, false, 2, R::SpirallingRectangleEx, {B(false)}},  // 170
    {"Arrow Wipe from Left", tcSpecialWipes, false, 2, R::ArrowWipeEx, {I(0)}},  // 171
    {"Arrow Wipe from Right", tcSpecialWipes, false, 2, R::ArrowWipeEx, {I(1)}},  // 172
    {"Arrow Wipe from Top", tcSpecialWipes, false, 2, R::ArrowWipeEx, {I(2)}},  // 173
    {"Arrow Wipe from Bottom", tcSpecialWipes, false, 2, R::ArrowWipeEx, {I(3)}},  // 174
    {"Horizontal Bow Tie Wipe", tcSpecialWipes, false, 2, R::BowTieWipeEx, {I(8)}},  // 175
    {"Vertical Bow Tie Wipe", tcSpecialWipes, false, 2, R::BowTieWipeEx, {I(9)}},  // 176
    {"Diagonal Cross from Center", tcAngledWipes, false, 2, R::DiagonalCrossFromCenter, {}},  // 177
    {"Diagonal Cross to Center", tcAngledWipes, false, 2, R::DiagonalCrossToCenter, {}},  // 178
    {"Zigzag Wipe from Horizon", tcSpecialWipes, false, 2, R::ZigzagUpDownEx, {B(false), B(false)}},  // 179
    {"Zigzag Wipe from Vertical Center", tcSpecialWipes, false, 2, R::ZigzagLeftRightEx, {B(false), B(false)}},  // 180
    {"Diamond Wipe from Center", tcCenterWipes, false, 2, R::DiamondCenterWipeEx, {B(false)}},  // 181
    {"Diamond Wipe to Center", tcCenterWipes, false, 2, R::DiamondCenterWipeEx, {B(true)}},  // 182
    {"Diamond Wipe In and Out", tcInAndOuts, false, 2, R::ShapeWipeInAndOutEx, {S(kShapeDiamond), S(kShapeDiamond), F(1.0f), F(1.0f), I(0), I(0), AltStyle()}},  // 183
    {"Rotational Triangular Wipe", tcRotates, false, 2, R::RotationalTriangularWipe, {}},  // 184
    {"Random Big Boxes", tcRandoms, false, 2, R::RandomBigBoxes, {}},  // 185
    {"Page Flip", tcOther, false, 1, R::PageFlipEx, {B(true)}},  // 186
    {"3D Page Flip", tcOther, false, 1, R::PageFlipEffect3DEx, {B(true)}},  // 187
    {"Reverse Page Flip", tcOther, false, 1, R::PageFlipEx, {B(false)}},  // 188
    {"3D Reverse Page Flip", tcOther, false, 1, R::PageFlipEffect3DEx, {B(false)}},  // 189
    {"Zigzag Wipe To Horizon", tcSpecialWipes, false, 2, R::ZigzagUpDownEx, {B(true), B(false)}},  // 190
    {"Zigzag Wipe To Vertical Center", tcSpecialWipes, false, 2, R::ZigzagLeftRightEx, {B(true), B(false)}},  // 191
    {"Random Hearts", tcRandoms, false, 2, R::RandomShapesEx, {I(12), S(TIEShape::iesHeart), S(TIEShape::iesDoubleHeart), F(0.5f), F(0.5f), I(0), I(0)}},  // 192
    {"Random 5 Pointed Stars", tcRandoms, false, 2, R::RandomShapesEx, {I(14), S(TIEShape::iesStar5), S(TIEShape::iesFlower2), F(0.4f), F(0.4f), I(0), I(0)}},  // 193
    {"Random 6 Pointed Stars", tcRandoms, false, 2, R::RandomShapesEx, {I(14), ParamShape(), ParamShape(), F(0.6f), F(0.6f), I(0), I(90)}},  // 194
    {"Random Explosions", tcRandoms, false, 2, R::RandomShapesEx, {I(18), S(TIEShape::iesExplosion), S(TIEShape::iesCloud), F(0.5f), F(0.5f), OddEvenAngle(), I(0)}},  // 195
    {"Expanding Hearts", tcMultiExpanders, false, 2, R::ExpandShapeEx, {S(TIEShape::iesHeart), S(TIEShape::iesDoubleHeart), I(10), I(10), F(3.0f), F(3.0f), I(0), I(0)}},  // 196
    {"Expanding 5 Pointed Stars", tcMultiExpanders, false, 2, R::ExpandShapeEx, {S(TIEShape::iesStar5), S(TIEShape::iesFlower2), I(10), I(10), F(4.0f), F(4.0f), I(0), I(0)}},  // 197
    {"Expanding 6 Pointed Stars", tcMultiExpanders, false, 2, R::ExpandShapeEx, {ParamShape(), ParamShape(), I(10), I(10), F(4.0f), F(4.0f), I(0), I(90)}},  // 198
    {"Expanding Explosions", tcMultiExpanders, false, 2, R::ExpandShapeEx, {S(TIEShape::iesExplosion), S(TIEShape::iesExplosion), I(10), I(10), F(4.0f), F(4.0f), I(0), I(180)}},  // 199
    {"Expanding Lightning Bolts", tcMultiExpanders, false, 2, R::ExpandShapeEx, {S(TIEShape::iesLightningLeft), S(TIEShape::iesLightningRight), I(10), I(10), F(6.0f), F(6.0f), I(0), I(0)}},  // 200
    {"Heart Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), S(TIEShape::iesHeart), S(TIEShape::iesDoubleHeart), F(1.3f), F(1.3f), I(0), I(0), B(false)}},  // 201
    {"Heart Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), S(TIEShape::iesHeart), S(TIEShape::iesDoubleHeart), F(1.3f), F(1.3f), I(0), I(0), B(false)}},  // 202
    {"5 Pointed Star Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), S(TIEShape::iesStar5), S(TIEShape::iesFlower2), F(1.6f), F(1.6f), I(0), I(0), B(false)}},  // 203
    {"5 Pointed Star Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), S(TIEShape::iesStar5), S(TIEShape::iesFlower2), F(1.6f), F(1.6f), I(0), I(0), B(false)}},  // 204
    {"6 Pointed Star Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), ParamShape(), ParamShape(), F(1.3f), F(1.3f), I(0), I(90), B(false)}},  // 205
    {"6 Pointed Star Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), ParamShape(), ParamShape(), F(1.3f), F(1.3f), I(0), I(90), B(false)}},  // 206
    {"Explosion Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), S(TIEShape::iesExplosion), S(TIEShape::iesExplosion), F(1.0f), F(1.0f), I(0), I(180), B(false)}},  // 207
    {"Explosion Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), S(TIEShape::iesExplosion), S(TIEShape::iesExplosion), F(1.0f), F(1.0f), I(0), I(180), B(false)}},  // 208
    {"Cross Wipe from Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(false), S(TIEShape::iesCross), S(TIEShape::iesLightningLeft), F(3.0f), F(6.0f), I(0), I(0), B(false)}},  // 209
    {"Cross Wipe to Center", tcCenterWipes, false, 2, R::ShapeWipeEx, {B(true), S(TIEShape::iesCross), S(TIEShape::iesLightningLeft), F(3.0f), F(6.0f), I(0), I(0), B(false)}},  // 210
    {"Heart Wipe In and Out", tcInAndOuts, false, 2, R::ShapeWipeInAndOutEx, {S(TIEShape::iesHeart), S(TIEShape::iesDoubleHeart), F(1.6f), F(1.6f), I(0), I(0), B(false)}},  // 211
    {"5 Pointed Star Wipe In and Out", tcInAndOuts, false, 2, R::ShapeWipeInAndOutEx, {S(TIEShape::iesStar5), S(TIEShape::iesFlower2), F(2.4f), F(2.4f), I(0), I(0), B(false)}},  // 212
    {"6 Pointed Star Wipe In and Out", tcInAndOuts, false, 2, R::ShapeWipeInAndOutEx, {ParamShape(), ParamShape(), F(1.6f), F(1.6f), I(0), I(90), B(false)}},  // 213
    {"Explosion Wipe In and Out", tcInAndOuts, false, 2, R::ShapeWipeInAndOutEx, {S(TIEShape::iesExplosion), S(TIEShape::iesExplosion), F(1.1f), F(1.1f), I(0), I(180), B(false)}},  // 214
    {"Cube Rotate from Left", tcOther, false, 1, R::CubeRotateFromLeft, {}},  // 215
    {"Cube Rotate from Right", tcOther, false, 1, R::CubeRotateFromRight, {}},  // 216
    {"Cube Rotate from Top", tcOther, false, 1, R::CubeRotateFromTop, {}},  // 217
    {"Cube Rotate from Bottom", tcOther, false, 1, R::CubeRotateFromBottom, {}},  // 218
    {"Soft Wipe from Left", tcWipes, false, 1, R::SoftWipeFromLeft, {}},  // 219
    {"Soft Wipe from Right", tcWipes, false, 1, R::SoftWipeFromRight, {}},  // 220
    {"Soft Wipe from Top", tcWipes, false, 1, R::SoftWipeFromTop, {}},  // 221
    {"Soft Wipe from Bottom", tcWipes, false, 1, R::SoftWipeFromBottom, {}},  // 222
    {"Twist In", tcRotates, false, 2, R::AngledTwistEx, {B(true)}},  // 223
    {"Twist Out", tcRotates, false, 2, R::AngledTwistEx, {B(false)}},  // 224
    {"Multiple Twist In", tcRotates, false, 2, R::MultipleAngledTwistEx, {B(true)}},  // 225
    {"Multiple Twist Out", tcRotates, false, 2, R::MultipleAngledTwistEx, {B(false)}},  // 226
    {"Random Puzzle Pieces", tcRandoms, false, 2, R::RandomPuzzlePieces, {}},  // 227
    {"Pacman Devours from Left", tcOther, false, 2, R::PacmanEx, {I(1), B(false), B(false)}},  // 228
    {"Pacman Devours from Right", tcOther, false, 2, R::PacmanEx, {I(1), B(false), B(true)}},  // 229
    {"Pacman Devours Three Rows", tcOther, false, 2, R::PacmanEx, {I(3), B(false), B(false)}},  // 230
    {"Pacman Devours Four Rows", tcOther, false, 2, R::PacmanEx, {I(4), B(false), B(false)}},  // 231
    {"Two Simultaneous Rows of Pacman", tcOther, false, 2, R::PacmanEx, {I(2), B(true), B(false)}},  // 232
    {"Four Simultaneous Rows of Pacman", tcOther, false, 2, R::PacmanEx, {I(4), B(true), B(false)}},  // 233
    {"Six Simultaneous Rows of Pacman", tcOther, false, 2, R::PacmanEx, {I(6), B(true), B(false)}},  // 234
    {"Full Sweep Clockwise", tcRotates, false, 2, R::FullClockSweepEx, {B(true)}},  // 235
    {"Expanding Sweep Clockwise", tcRotates, false, 2, R::FullExpandingClockSweepEx, {B(true)}},  // 236
    {"3D Cube Rotate from Left", tcOther, false, 1, R::CubeRotateFromLeft3D, {}},  // 237
    {"3D Cube Rotate from Right", tcOther, false, 1, R::CubeRotateFromRight3D, {}},  // 238
    {"3D Cube Rotate from Top", tcOther, false, 1, R::CubeRotateFromTop3D, {}},  // 239
    {"3D Cube Rotate from Bottom", tcOther, false, 1, R::CubeRotateFromBottom3D, {}},  // 240
    {"Random Boxes with Word", tcWordEffects, false, 2, R::RandomBoxesWithWord, {}},  // 241
    {"Random Letters of Word", tcWordEffects, false, 2, R::RandomShapesEx, {I(14), S(kShapeWord), S(kShapeWord), F(0.4f), F(0.2f), I(0), I(0)}},  // 242
    {"Expanding Letters of Word", tcWordEffects, false, 2, R::ExpandShapeEx, {S(kShapeWord), S(kShapeWord), I(10), I(10), F(6.0f), F(12.0f), I(0), I(0)}},  // 243
    {"Word Wipe from Center", tcWordEffects, false, 2, R::ShapeWipeEx, {B(false), S(kShapeWord), S(kShapeWord), F(3.0f), F(6.0f), I(0), I(0), B(false)}},  // 244
    {"Word Wipe to Center", tcWordEffects, false, 2, R::ShapeWipeEx, {B(true), S(kShapeWord), S(kShapeWord), F(3.0f), F(6.0f), I(0), I(0), B(false)}},  // 245
    {"Word Wipe In and Out", tcWordEffects, false, 2, R::ShapeWipeInAndOutEx, {S(kShapeWord), S(kShapeWord), F(4.0f), F(8.0f), I(0), I(0), B(false)}},  // 246
    {"Half Sweep with Word", tcWordEffects, false, 2, R::WordHalfClockSweepEx, {B(true)}},  // 247
    {"Full Sweep with Word", tcWordEffects, false, 2, R::WordFullClockSweepEx, {B(true)}},  // 248
    {"Expanding Sweep with Word", tcWordEffects, false, 2, R::WordFullExpandingClockSweepEx, {B(true)}},  // 249
};
// clang-format on

constexpr const char* kMembers[kLastEffect] = {
    "iettCrossDissolve",
    "iettFadeOut",
    "iettFadeIn",
    "iettFadeOutIn",
    "iettLeftRight",
    "iettZigzagLeftRight",
    "iettRightLeft",
    "iettZigzagRightLeft",
    "iettUpDown",
    "iettZigzagUpDown",
    "iettDownUp",
    "iettZigzagDownUp",
    "iettFromUpLeft",
    "iettFromUpRight",
    "iettFromBottomLeft",
    "iettFromBottomRight",
    "iettMoveLeftRight1",
    "iettMoveLeftRight2",
    "iettMoveRightLeft1",
    "iettMoveRightLeft2",
    "iettMoveUpDown1",
    "iettMoveUpDown2",
    "iettMoveDownUp1",
    "iettMoveDownUp2",
    "iettRandomPoints",
    "iettRandomBoxes",
    "iettCenter1",
    "iettCenter2",
    "iettCenterZoom1",
    "iettCenterZoom2",
    "iettExpandFromLeft",
    "iettExpandFromRight",
    "iettExpandFromTop",
    "iettExpandFromBottom",
    "iettExpandFromTopLeft",
    "iettExpandFromTopRight",
    "iettExpandFromBottomLeft",
    "iettExpandFromBottomRight",
    "iettExpandInFromLeft",
    "iettExpandInFromRight",
    "iettExpandInFromTop",
    "iettExpandInFromBottom",
    "iettExpandInToVerticalCenter",
    "iettExpandInToHorizon",
    "iettExpandInFromSides",
    "iettExpandInFromTopAndBottom",
    "iettExpandOutFromHorizon",
    "iettExpandOutFromVerticalCenter",
    "iettWipeFromTopLeft",
    "iettWipeFromTopRight",
    "iettWipeFromBottomLeft",
    "iettWipeFromBottomRight",
    "iettWipeInFromTopAndBottom",
    "iettWipeFromHorizon",
    "iettWipeInFromSides",
    "iettWipeOutFromVerticalCenter",
    "iettBuildUpFromLeft",
    "iettBuildUpFromRight",
    "iettBuildUpFromTop",
    "iettBuildUpFromBottom",
    "iettUnrollFromLeft",
    "iettUnrollFromRight",
    "iettUnrollFromTop",
    "iettUnrollFromBottom",
    "iettSlideInFromLeft",
    "iettSlideInFromRight",
    "iettSlideInFromTop",
    "iettSlideInFromBottom",
    "iettShrinkToTopLeft",
    "iettShrinkToTopRight",
    "iettShrinkToBottomLeft",
    "iettShrinkToBottomRight",
    "iettShrinkToCenter",
    "iettQuartersWipeInToCenter",
    "iettQuartersExpandToCenter",
    "iettQuartersSlideInToCenter",
    "iettCurvedWipeFromLeft",
    "iettCurvedWipeFromRight",
    "iettCurvedWipeFromTop",
    "iettCurvedWipeFromBottom",
    "iettCurvedWipeFromTopLeft",
    "iettCurvedWipeFromTopRight",
    "iettCurvedWipeFromBottomLeft",
    "iettCurvedWipeFromBottomRight",
    "iettBarsInFromLeft",
    "iettBarsInFromRight",
    "iettBarsFromTop",
    "iettBarsFromBottom",
    "iettBarsLeftThenRight",
    "iettBarsRightThenLeft",
    "iettBarsTopThenBottom",
    "iettBarsBottomThenTop",
    "iettBarsFromBothSides",
    "iettBarsFromTopAndBottom",
    "iettShreddedFromLeft",
    "iettShreddedFromRight",
    "iettShreddedFromTop",
    "iettShreddedFromBottom",
    "iettShreddedFromTopAndLeft",
    "iettShreddedFromTopAndRight",
    "iettShreddedFromBottomAndLeft",
    "iettShreddedFromBottomAndRight",
    "iettShreddedFromHorizonAndLeft",
    "iettShreddedFromHorizonAndRight",
    "iettShreddedFromTopAndVerticalCenter",
    "iettShreddedFromBottomAndVerticalCenter",
    "iettShreddedFromCenter",
    "iettShreddedToCenter",
    "iettShreddedInToHorizon",
    "iettShreddedInToVerticalCenter",
    "iettShreddedOutFromHorizon",
    "iettShreddedOutFromVerticalCenter",
    "iettExpandingRectangles",
    "iettExpandingTriangles",
    "iettExpandingCircles",
    "iettExpandingDiamonds",
    "iettCircularWipeFromCenter",
    "iettCircularWipeToCenter",
    "iettCrisscrossWipeFromTopLeft",
    "iettCrisscrossWipeFromTopRight",
    "iettCrisscrossWipeFromBottomLeft",
    "iettCrisscrossWipeFromBottomRight",
    "iettCrisscrossWipeBounceFromTopLeft",
    "iettCrisscrossWipeBounceFromTopRight",
    "iettCrisscrossWipeBounceFromBottomLeft",
    "iettCrisscrossWipeBounceFromBottomRight",
    "iettCrisscrossWipeFromLeftRightAndTop",
    "iettCrisscrossWipeFromLeftRightAndBottom",
    "iettCrisscrossWipeFromLeftTopAndBottom",
    "iettCrisscrossWipeFromTopLeftRightAndBottom",
    "iettCrisscrossWipeFromRightTopAndBottom",
    "iettCrisscrossWipeFromBottomLeftTopRight",
    "iettWipeDiagonalFromTopLeft",
    "iettWipeDiagonalFromTopRight",
    "iettWipeDiagonalFromBottomLeft",
    "iettWipeDiagonalFromBottomRight",
    "iettDiagonalSweepClockwise",
    "iettDiagonalSweepCounterClockwise",
    "iettSweepClockwise",
    "iettSweepCounterClockwise",
    "iettStarburstClockwiseFromCenter",
    "iettStarburstCounterClockwiseFromCenter",
    "iettRotationalRectangle",
    "iettRotationalRectangleCounterClockwise",
    "iettRotationalStar",
    "iettRotationalStarCounterClockwise",
    "iettSpeckledWipeFromLeft",
    "iettSpeckledWipeFromRight",
    "iettSpeckledWipeFromTop",
    "iettSpeckledWipeFromBottom",
    "iettPushLeftAndSlideOut",
    "iettPushRightAndSlideOut",
    "iettPushUpAndSlideOut",
    "iettPushDownAndSlideOut",
    "iettPushAndSqueezeLeft",
    "iettPushAndSqueezeRight",
    "iettPushAndSqueezeUp",
    "iettPushAndSqueezeDown",
    "iettHorizontalBlinds",
    "iettVerticalBlinds",
    "iettUnevenBlindsFromLeft",
    "iettUnevenBlindsFromRight",
    "iettUnevenBlindsFromTop",
    "iettUnevenBlindsFromBottom",
    "iettRectanglesFromTheLeft",
    "iettRectanglesFromTheRight",
    "iettRectanglesFromTheTop",
    "iettRectanglesFromTheBottom",
    "iettSpirallingRectangleClockwise",
    "iettSpirallingRectangleCounterClockwise",
    "iettArrowWipeFromLeft",
    "iettArrowWipeFromRight",
    "iettArrowWipeFromTop",
    "iettArrowWipeFromBottom",
    "iettHorizontalBowTieWipe",
    "iettVerticalBowTieWipe",
    "iettDiagonalCrossFromCenter",
    "iettDiagonalCrossToCenter",
    "iettZigzagWipeFromHorizon",
    "iettZigzagWipeFromVerticalCenter",
    "iettDiamondWipeFromCenter",
    "iettDiamondWipeToCenter",
    "iettDiagonalBoxWipe",
    "iettTriangularWipe",
    "iettRandomBigBoxes",
    "iettPageFlip",
    "iettPageFlip2",
    "iettReversePageFlip",
    "iettReversePageFlip2",
    "iettZigzagWipeToHorizon",
    "iettZigzagWipeToVerticalCenter",
    "iettRandomHearts",
    "iettRandomStar5s",
    "iettRandomStar6s",
    "iettRandomExplosions",
    "iettExpandingHearts",
    "iettExpandingStar5",
    "iettExpandingStar6",
    "iettExpandingExplosions",
    "iettExpandingLightningBolts",
    "iettHeartWipeOut",
    "iettHeartWipeIn",
    "iettStar5WipeOut",
    "iettStar5WipeIn",
    "iettStar6WipeOut",
    "iettStar6WipeIn",
    "iettExplosionWipeOut",
    "iettExplosionWipeIn",
    "iettCrossWipeOut",
    "iettCrossWipeIn",
    "iettHeartWipeInAndOut",
    "iettStar5WipeInAndOut",
    "iettStar6WipeInAndOut",
    "iettExplosionWipeInAndOut",
    "iettCubeRotateFromLeft",
    "iettCubeRotateFromRight",
    "iettCubeRotateFromTop",
    "iettCubeRotateFromBottom",
    "iettSoftWipeFromLeft",
    "iettSoftWipeFromRight",
    "iettSoftWipeFromTop",
    "iettSoftWipeFromBottom",
    "iettAngledTwistIn",
    "iettAngledTwistOut",
    "iettMultipleAngledTwistIn",
    "iettMultipleAngledTwistOut",
    "iettRandomPuzzlePieces",
    "iettPacmanFromLeft",
    "iettPacmanFromRight",
    "iettPacman3Row",
    "iettPacman4Row",
    "iettPacman2SimRow",
    "iettPacman4SimRow",
    "iettPacman6SimRow",
    "iettFullSweepClockwise",
    "iettExpandingSweepClockwise",
    "iettCubeRotateFromLeft2",
    "iettCubeRotateFromRight2",
    "iettCubeRotateFromTop2",
    "iettCubeRotateFromBottom2",
    "iettRandomBoxesWithWord",
    "iettRandomWord",
    "iettExpandingWord",
    "iettWordWipeOut",
    "iettWordWipeIn",
    "iettWordWipeInAndOut",
    "iettWordHalfSweep",
    "iettWordFullSweep",
    "iettWordFullExpandingSweep",
};

// The routine names in the order effect_routines.inc lists them. Defining LUMIVANE_EFFECT_ROUTINE
// to emit each name as a string builds the array, and undefining it afterwards keeps the macro out
// of later includes. RoutineName indexes this array by an EffectRoutine's numeric value, which
// gives the right name only while the enumerators follow the same list in the same order.
constexpr const char* kRoutineNames[] = {
#define LUMIVANE_EFFECT_ROUTINE(name) #name,
#include "transitions/effect_routines.inc"
#undef LUMIVANE_EFFECT_ROUTINE
};

// Builds the public list with one slot more than there are effects, so effect n sits at index n
// and callers can index the list by the effect number directly.
constexpr std::array<TEffect, kLastEffect + 1> MakeList() {
  std::array<TEffect, kLastEffect + 1> list{};
  // Slot 0 belongs to no row: it has an empty name, the general category and no overlay.
  // EffectMenuText shows it as the random choice instead of reading this name.
  list[0] = TEffect{"", tcGeneral, false};
  for (int n = 1; n <= kLastEffect; ++n)
    list[size_t(n)] = {kRows[n - 1].name, kRows[n - 1].category, kRows[n - 1].overlay};
  return list;
}

// Returns null for any number outside 1 to kLastEffect. That covers 0, negatives and any type
// numbered past the table, and callers use the null to fall back.
const Row* RowOf(TIETransitionType t) {
  const int n = int(t);
  return n >= 1 && n <= kLastEffect ? &kRows[n - 1] : nullptr;
}

}  // namespace

// Filled once from MakeList and indexed by effect number, with slot 0 empty.
const std::array<TEffect, kLastEffect + 1> IETransitionList = MakeList();

// Empty for 0 and for numbers outside the table. The table names use only ASCII characters, so
// reading them as Latin-1 keeps every character.
QString EffectName(int n) {
  if (n < 1 || n > kLastEffect) return {};
  return QString::fromLatin1(IETransitionList[size_t(n)].Name);
}

QString EffectMenuText(int n) {
  // Number 0 has a fixed text rather than a name, because slot 0 of the list is empty.
  if (n == 0) return QStringLiteral("0 - RANDOM");
  if (n < 1 || n > kLastEffect) return {};
  // Built by plain concatenation, so the number has no padding. 17 gives "17 - Push Left to Right"
  // and 5 gives "5 - Wipe Left to Right".
  return QString::number(n) + QStringLiteral(" - ") + EffectName(n);
}

// One text per number from 0 to kLastEffect, so item i of the list is effect i and item 0 is the
// random entry.
QStringList EffectMenuItems() {
  QStringList items;
  items.reserve(kLastEffect + 1);
  // Every item, including item 0, goes through EffectMenuText, so the menu and a single lookup
  // give the same text for a number.
  for (int n = 0; n <= kLastEffect; ++n) items << EffectMenuText(n);
  return items;
}

// Casts 0 to kLastEffect directly, so effect number n is TIETransitionType(n), which RowOf turns
// back into row n - 1. Anything else, negative or too large, becomes iettNone rather than a type
// outside the catalogue.
TIETransitionType TransitionTypeOf(int number) {
  return number >= 0 && number <= kLastEffect ? TIETransitionType(number) : TIETransitionType::iettNone;
}

const char* TransitionMemberName(TIETransitionType t) {
  // iettNone and iettPanZoom are named here because they take no kMembers entry. Every other type
  // in 1 to kLastEffect reads kMembers[n - 1], which must keep the order of kRows. Any remaining
  // type gets an empty string.
  if (t == TIETransitionType::iettNone) return "iettNone";
  if (t == TIETransitionType::iettPanZoom) return "iettPanZoom";
  // Effect 5, for example, reads kMembers[4], iettLeftRight, the member for the row Wipe Left to
  // Right.
  const int n = int(t);
  return n >= 1 && n <= kLastEffect ? kMembers[n - 1] : "";
}

const char* RoutineName(EffectRoutine r) {
  // A value past the end of the array gives an empty string instead of a read beyond it.
  const size_t i = size_t(r);
  return i < std::size(kRoutineNames) ? kRoutineNames[i] : "";
}

// Returns 0 for iettNone, the row's group for a listed effect, and 2 for any other type without a
// row.
int EffectGroup(TIETransitionType t) {
  if (t == TIETransitionType::iettNone) return 0;
  const Row* row = RowOf(t);
  return row ? row->group : 2;
}

// Turns an effect and the current frame into the routine to call and its argument values. Each
// ArgSpec of the row becomes one EffectArg, in order, until the first None or the eighth slot.
// Constants are copied, and the looked-up kinds read params, background or step at this moment.
// Random Hearts, for example, yields seven arguments: 12, two shape codes, 0.5, 0.5, 0 and 0. Its
// eighth slot is None and ends the list.
EffectCall ResolveEffectCall(TIETransitionType t, int step, const TIETransitionParams& params,
                             TColor background) {
  // Default-constructed; the routine and the arguments are filled in only when there is a row.
  EffectCall call;
  const Row* row = RowOf(t);
  // With no row, the call keeps its default routine and has no arguments.
  if (!row) return call;
  call.routine = row->routine;
  // At most eight passes, one per slot of the fixed array.
  for (const ArgSpec& spec : row->args) {
    // Made fresh for each slot, so a kind that sets only i keeps EffectArg's default kind.
    EffectArg arg;
    switch (spec.kind) {
      case ArgSpec::Kind::None:
        // The first unset slot ends the list and later slots are never read, so a gap in a row
        // would drop every argument after it. A row written as {} returns here with its routine
        // and no arguments.
        return call;
      case ArgSpec::Kind::Int:
        // The kind stays at its default. The float holds a whole number, so the cast is exact.
        arg.i = int(spec.value);
        break;
      case ArgSpec::Kind::Bool:
        arg.kind = EffectArg::Kind::Bool;
        // 1.0f becomes 1 and 0.0f becomes 0.
        arg.i = spec.value != 0;
        break;
      case ArgSpec::Kind::Single:
        arg.kind = EffectArg::Kind::Single;
        // Passed as written: 1.3f for the heart wipes, for example, or 0.4f and 0.2f for the
        // random letters of the word.
        arg.f = spec.value;
        break;
      case ArgSpec::Kind::AlternativeStyle:
        arg.kind = EffectArg::Kind::Bool;
        // Read at every resolve, so the circular wipes and the diamond wipe in and out follow the
        // setting from one frame to the next.
        arg.i = params.AlternativeStyle;
        break;
      case ArgSpec::Kind::TransitionShape:
        // The setting's shape as its int code. The six-pointed star rows use it for both of their
        // shape arguments.
        arg.i = int(params.TransitionShape);
        break;
      case ArgSpec::Kind::Background:
        // The engine's colour, carried in i. Fade Out and Fade In take it as their only argument.
        arg.i = background;
        break;
      case ArgSpec::Kind::ExplosionAngle:
        // Odd steps give 0 and even steps give 180, so step 5 gives 0 and step 6 gives 180. A
        // negative odd step has remainder -1, which is still not 0, so it also gives 0. Only the
        // random explosions row uses this kind.
        arg.i = step % 2 != 0 ? 0 : 180;
        break;
    }
    // Appended in row order, so argument k of the call comes from slot k of the row.
    call.args.push_back(arg);
  }
  // Reached only when all eight slots were filled.
  return call;
}

}  // namespace lumivane::transitions
