#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/raster/types.h"
#include "transitions/ie_shape.h"
#include "transitions/transition_params.h"
#include "transitions/transition_type.h"

namespace lumivane::transitions {

using platform::raster::TColor;

// A grouping of the effects; nothing in the program decides anything by it.
enum class TTransitionCategory : uint8_t {
  tcGeneral,
  tcWipes,
  tcSpecialWipes,
  tcCurvedWipes,
  tcAngledWipes,
  tcCenterWipes,
  tcInAndOuts,
  tcShreds,
  tcBars,
  tcSlides,
  tcPushes,
  tcShrinks,
  tcExpands,
  tcMultiExpanders,
  tcRandoms,
  tcRotates,
  tcWordEffects,
  tcOther,
  tcUnattractive,
};

// One entry of the effect catalogue.
struct TEffect {
  const char* Name;  // the display name, ASCII
  TTransitionCategory Category;
  // The new picture moves in over the old one, which stays where it is.
  bool Overlay;
};

// The catalogue, indexed by effect number 1..249; entry 0 is blank.
extern const std::array<TEffect, kLastEffect + 1> IETransitionList;

// The display name of effect n; empty outside 1..249.
QString EffectName(int n);
// The effect menus' item for n: "0 - RANDOM" for 0, "5 - Wipe Left to Right"
// for a selectable effect; empty otherwise.
QString EffectMenuText(int n);
// Every item of an effect menu in order: "0 - RANDOM", then 1 to 249.
QStringList EffectMenuItems();
// The effect of a number as slide lines, settings and menus keep it: 0 to
// 249 as they are, anything else iettNone (no effect).
TIETransitionType TransitionTypeOf(int number);
// The enumeration member's name ("iettCrossDissolve"); "iettNone" for 0,
// "iettPanZoom" for 250, empty for anything else.
const char* TransitionMemberName(TIETransitionType t);

// Shape arguments with meanings of their own, handled by the shape routines
// before any shape region is made.
constexpr int kShapeWord = 100;     // the letters of WordTransWord
constexpr int kShapeCircle = 101;   // a circle
constexpr int kShapeDiamond = 102;  // a diamond

// Every routine the catalogue dispatches to.
enum class EffectRoutine : uint8_t {
#define LUMIVANE_EFFECT_ROUTINE(name) name,
#include "transitions/effect_routines.inc"
#undef LUMIVANE_EFFECT_ROUTINE
};
const char* RoutineName(EffectRoutine r);

// One argument of a routine call after the step, as the call passes it.
struct EffectArg {
  enum class Kind : uint8_t { Int, Bool, Single };
  Kind kind = Kind::Int;
  int i = 0;    // Int (shapes and colours too) and Bool
  float f = 0;  // Single
  friend bool operator==(const EffectArg&, const EffectArg&) = default;
};

// The routine and arguments that draw one frame of an effect.
struct EffectCall {
  EffectRoutine routine{};
  std::vector<EffectArg> args;
};

// The dispatch group of a type: 1 for the routines that draw their own first
// frame, 2 for those the dispatcher starts from a copy of the source; 0 for
// iettNone. Types outside the catalogue count as group 2.
int EffectGroup(TIETransitionType t);

// The call for effect t (1..249) at `step`: the catalogue's arguments with the
// settings and the background colour filled in, as the frame would make it.
EffectCall ResolveEffectCall(TIETransitionType t, int step, const TIETransitionParams& params,
                             TColor background);

}  // namespace lumivane::transitions
