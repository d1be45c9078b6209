// The catalogue and its dispatch against the table written down before the
// code (data/effect_catalogue.txt), read and interpreted here on its own.
#include "transitions/effect_catalogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <set>

#include "effect_fixture.h"
#include "platform/raster/ie_exception.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EIEException;
using namespace testing;
using T = TIETransitionType;

// One row of the catalogue file, holding the effect number, enum member, display name, dispatch
// group, routine name and argument words exactly as written.
struct ExpectedRow {
  int number = 0;
  QString member, name;
  int group = 0;
  QString routine;
  QStringList args;  // as written
};

// Lines that do not start with "| " are skipped, and each table row must split into exactly five
// cells.
std::vector<ExpectedRow> ReadTable() {
  QFile file(QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/transitions/data/effect_catalogue.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  std::vector<ExpectedRow> rows;
  // This matches a backticked routine name with an optional parenthesised argument list; for
  // example "`Wipe`(1, true)" gives the routine Wipe and the words "1" and "true".
  const QRegularExpression call(QStringLiteral("^`(\\w+)`(?:\\((.*)\\))?$"));
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (!line.startsWith(QLatin1String("| "))) continue;
    // This drops the line's first and last characters, the outer pipes, before splitting on the
    // inner ones.
    QStringList cells = line.mid(1, line.size() - 2).split(QLatin1Char('|'));
    for (QString& c : cells) c = c.trimmed();
    EXPECT_EQ(cells.size(), 5) << line.toStdString();
    ExpectedRow row;
    row.number = cells[0].toInt();
    row.member = cells[1].remove(QLatin1Char('`'));
    row.name = cells[2].mid(1, cells[2].size() - 2);  // between the double quotes
    row.group = cells[3].toInt();
    const auto m = call.match(cells[4]);
    EXPECT_TRUE(m.hasMatch()) << line.toStdString();
    row.routine = m.captured(1);
    // A routine without arguments keeps an empty list, so it only matches a call with no
    // arguments. Words are split on ", ", so no single word may contain that sequence.
    if (!m.captured(2).isEmpty()) row.args = m.captured(2).split(QStringLiteral(", "));
    rows.push_back(row);
  }
  return rows;
}

const std::vector<ExpectedRow>& Table() {
  // The function-local static reads the file once, on first use, and every test after that shares
  // the rows.
  static const std::vector<ExpectedRow> rows = ReadTable();
  return rows;
}

// The arguments as the table's words mean them, for these settings.
std::vector<EffectArg> Interpret(const QStringList& words, const TIETransitionParams& params,
                                 TColor background, int step) {
  // These are the shape names the table may quote, mapped to their enum values.
  static const std::map<QString, TIEShape> shapes = {
      {"iesHeart", TIEShape::iesHeart},
      {"iesDoubleHeart", TIEShape::iesDoubleHeart},
      {"iesStar5", TIEShape::iesStar5},
      {"iesFlower2", TIEShape::iesFlower2},
      {"iesExplosion", TIEShape::iesExplosion},
      {"iesCloud", TIEShape::iesCloud},
      {"iesCross", TIEShape::iesCross},
      {"iesLightningLeft", TIEShape::iesLightningLeft},
      {"iesLightningRight", TIEShape::iesLightningRight},
  };
  // This handles words like "12 (word)", which stand for the number 12.
  const QRegularExpression special(QStringLiteral("^(\\d+) \\((word|circle|diamond)\\)$"));
  std::vector<EffectArg> args;
  for (int i = 0; i < words.size(); ++i) {
    QString w = words[i];
    // The quote is checked before the backticks are removed: quoted words name a setting or shape,
    // while bare words are literals. Branches that don't set kind keep a's default.
    const bool quoted = w.startsWith(QLatin1Char('`'));
    w.remove(QLatin1Char('`'));
    EffectArg a;
    bool ok = false;
    if (w == QLatin1String("true") || w == QLatin1String("false")) {
      a.kind = EffectArg::Kind::Bool;
      a.i = w == QLatin1String("true");
    } else if (quoted && w == QLatin1String("AlternativeStyle")) {
      a.kind = EffectArg::Kind::Bool;
      a.i = params.AlternativeStyle;
    } else if (quoted && w == QLatin1String("TransitionShape")) {
      a.i = int(params.TransitionShape);
    } else if (quoted && w == QLatin1String("Background")) {
      a.i = background;
    } else if (quoted && shapes.count(w)) {
      a.i = int(shapes.at(w));
    } else if (const auto m = special.match(w); m.hasMatch()) {
      a.i = m.captured(1).toInt();
    } else if (w == QLatin1String("0 on odd steps")) {
      // This phrase spans two words, so the next word is consumed and must complete it. Step 1
      // gives 0 and step 2 gives 180.
      EXPECT_EQ(words.value(++i), QStringLiteral("180 on even steps"));
      a.i = step % 2 ? 0 : 180;
    } else if (w.contains(QLatin1Char('.'))) {
      a.kind = EffectArg::Kind::Single;
      a.f = w.toFloat(&ok);
      EXPECT_TRUE(ok) << w.toStdString();
    } else {
      a.i = w.toInt(&ok);
      EXPECT_TRUE(ok) << "unread argument " << w.toStdString();
    }
    args.push_back(a);
  }
  return args;
}

// Describe renders arguments for failure messages, and the same text serves as the key in the
// duplicate-call test.
std::string Describe(const std::vector<EffectArg>& args) {
  std::string s;
  for (const EffectArg& a : args)
    s += (a.kind == EffectArg::Kind::Single ? std::to_string(a.f) : std::to_string(a.i)) + " ";
  return s;
}

TEST(EffectCatalogueTest, NumbersMembersAndNames) {
  ASSERT_EQ(Table().size(), 249u);
  for (size_t i = 0; i < Table().size(); ++i) {
    const ExpectedRow& row = Table()[i];
    // The ASSERT stops at the first row out of order, because every later check indexes by number.
    ASSERT_EQ(row.number, int(i) + 1);
    EXPECT_EQ(EffectName(row.number), row.name) << row.number;
    // The list is indexed directly by effect number.
    EXPECT_EQ(QString::fromLatin1(IETransitionList[size_t(row.number)].Name), row.name) << row.number;
    EXPECT_EQ(QString::fromLatin1(TransitionMemberName(T(row.number))), row.member) << row.number;
  }
  EXPECT_EQ(EffectName(1), QStringLiteral("Cross Fade"));
  EXPECT_EQ(EffectName(249), QStringLiteral("Expanding Sweep with Word"));
  for (int outside : {0, 250, -1, 1000}) EXPECT_TRUE(EffectName(outside).isEmpty()) << outside;
  EXPECT_STREQ(TransitionMemberName(T::iettNone), "iettNone");
  EXPECT_STREQ(TransitionMemberName(T::iettPanZoom), "iettPanZoom");
  // Pan-and-zoom sits one past the last catalogue row.
  EXPECT_EQ(int(T::iettPanZoom), 250);
}

TEST(EffectCatalogueTest, NumbersAsStoredBecomeEffects) {
  EXPECT_EQ(TransitionTypeOf(0), T::iettNone);
  EXPECT_EQ(TransitionTypeOf(1), T::iettCrossDissolve);
  EXPECT_EQ(TransitionTypeOf(249), T::iettWordFullExpandingSweep);
  // Any stored number outside 0 to 249 falls back to iettNone.
  for (int outside : {-1, 250, 251, 256, 261, 100000})
    EXPECT_EQ(TransitionTypeOf(outside), T::iettNone) << outside;
}

TEST(EffectCatalogueTest, MenuTexts) {
  const QStringList items = EffectMenuItems();
  // The menu has 250 items: index 0 is RANDOM and index n is row n.
  ASSERT_EQ(items.size(), 250);
  EXPECT_EQ(items[0], QStringLiteral("0 - RANDOM"));
  EXPECT_EQ(items[5], QStringLiteral("5 - Wipe Left to Right"));
  EXPECT_EQ(items[249], QStringLiteral("249 - Expanding Sweep with Word"));
  for (const ExpectedRow& row : Table())
    EXPECT_EQ(items[row.number], QString::number(row.number) + QStringLiteral(" - ") + row.name);
  EXPECT_EQ(EffectMenuText(0), QStringLiteral("0 - RANDOM"));
  EXPECT_TRUE(EffectMenuText(250).isEmpty());
}

TEST(EffectDispatchTest, EveryNumbersRoutineAndArguments) {
  TIETransitionParams plain;
  TIETransitionParams alternative;
  alternative.AlternativeStyle = true;
  alternative.TransitionShape = TIEShape::iesMoon;
  struct Setting {
    const TIETransitionParams* params;
    TColor background;
    int step;
  };
  // These three settings vary the style, shape, background and step parity (1 and 1023 are odd, 2
  // is even), so every setting-dependent argument is checked with more than one value.
  const Setting settings[] = {{&plain, 0x000000, 1}, {&alternative, 0x123456, 2}, {&plain, 0xFFFFFF, 1023}};
  for (const ExpectedRow& row : Table()) {
    for (const Setting& s : settings) {
      const EffectCall call = ResolveEffectCall(T(row.number), s.step, *s.params, s.background);
      EXPECT_EQ(QString::fromLatin1(RoutineName(call.routine)), row.routine) << row.number;
      const std::vector<EffectArg> expected = Interpret(row.args, *s.params, s.background, s.step);
      EXPECT_EQ(call.args, expected) << row.number << ": " << Describe(call.args) << "instead of "
                                     << Describe(expected);
    }
  }
}

TEST(EffectDispatchTest, GroupsFollowTheDispatchRule) {
  std::set<int> first;
  for (int t : {1, 2, 3, 4, 5, 7, 9, 11}) first.insert(t);
  // Group 1 is exactly these numbers; every other row must be in group 2.
  for (auto [from, to] : {std::pair{13, 30}, {186, 189}, {215, 222}, {237, 240}})
    for (int t = from; t <= to; ++t) first.insert(t);
  for (const ExpectedRow& row : Table()) {
    EXPECT_EQ(EffectGroup(T(row.number)), row.group) << row.number;
    EXPECT_EQ(row.group == 1, first.count(row.number) == 1) << row.number;
  }
  EXPECT_EQ(EffectGroup(T::iettNone), 0);
  EXPECT_EQ(EffectGroup(T::iettPanZoom), 2);
  // The values 250 and 251 both fall into group 2.
  EXPECT_EQ(EffectGroup(T(251)), 2);
}

TEST(EffectDispatchTest, NoTwoNumbersMakeTheSameCall) {
  TIETransitionParams params;
  // Steps 1 and 2 are checked separately because the odd/even argument can differ between them.
  for (int step : {1, 2}) {
    std::map<std::string, int> seen;
    for (int n = 1; n <= kLastEffect; ++n) {
      const EffectCall call = ResolveEffectCall(T(n), step, params, 0);
      const std::string key = std::string(RoutineName(call.routine)) + " " + Describe(call.args);
      // emplace fails on a repeated key, and seen[key] then names the first number that made that
      // call.
      EXPECT_TRUE(seen.emplace(key, n).second) << n << " calls what " << seen[key] << " calls: " << key;
    }
  }
}

// No row of the catalogue falls to the cut to the new picture: in both
// styles, some frame in the middle of the run still shows something other
// than the whole target, which a cut shows from the first step on.
TEST(EffectDispatchTest, NoRowCutsToTheTarget) {
  const Bitmap source = CodedSource(48, 32), target = CodedTarget(48, 32);
  const std::vector<std::string> all_target(32, std::string(48, 'T'));
  for (int n = 1; n <= kLastEffect; ++n) {
    for (bool alternative : {false, true}) {
      EffectRig rig(T(n), source, target, alternative);
      bool drawn = false;
      for (int step = 0; step <= 1020 && !drawn; step += 20)
        drawn = step >= 1 && Picture(rig.Frame(step)) != all_target;
      EXPECT_TRUE(drawn) << n << " " << RoutineName(ResolveEffectCall(T(n), 1, {}, 0).routine)
                         << (alternative ? " alternative" : "");
    }
  }
}

// For every group-2 effect, drawing step 0 after step 1 must reset the frame to the plain source.
TEST(MakeTransitionTest, SecondGroupStartsFromTheSourceAndCallsNothingAtStepZero) {
  const Bitmap source = CodedSource(5, 3), target = CodedTarget(5, 3);
  for (int n = 1; n <= kLastEffect; ++n) {
    if (EffectGroup(T(n)) != 2) continue;
    EffectRig rig(T(n), source, target);
    rig.Frame(1);  // whatever the effect draws
    rig.Frame(0);  // the frame is reset and no routine runs
    EXPECT_EQ(Picture(rig.engine.CurrentView()), std::vector<std::string>(3, "SSSSS")) << n;
  }
}

TEST(MakeTransitionTest, NoneLeavesTheFrameAsItIs) {
  EffectRig rig(T::iettCrossDissolve, CodedSource(4, 2), CodedTarget(4, 2));
  // The frame is first run to 1024 so that it shows the whole target.
  rig.Frame(1024);
  rig.engine.SetTransition(T::iettNone);
  EXPECT_EQ(Picture(rig.Frame(0)), std::vector<std::string>(2, "TTTT"));
  EXPECT_EQ(Picture(rig.Frame(512)), std::vector<std::string>(2, "TTTT"));
}

TEST(MakeTransitionTest, TypeOutsideTheEnumerationFailsFromStepOne) {
  EffectRig rig(T::iettCrossDissolve, CodedSource(4, 2), CodedTarget(4, 2));
  // Number 253 lies outside the enumeration. Step 0 still shows the source, but step 1 must throw.
  rig.engine.SetTransition(T(253));
  EXPECT_EQ(Picture(rig.Frame(0)), std::vector<std::string>(2, "SSSS"));
  try {
    rig.Frame(1);
    FAIL();
  } catch (const EIEException& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Unknown Transition!"));
  }
  // Pan and zoom is inside the enumeration but no effect here: the frames
  // keep the source.
  rig.engine.SetTransition(T::iettPanZoom);
  // Even at step 600, pan-and-zoom leaves the source as it was.
  EXPECT_EQ(Picture(rig.Frame(600)), std::vector<std::string>(2, "SSSS"));
}

TEST(MakeTransitionTest, FrameIsCopiedToTheCanvasAtTheOrigin) {
  EffectRig rig(T::iettLeftRight, CodedSource(4, 2), CodedTarget(4, 2));
  Bitmap screen(6, 3);
  screen.Fill(0x123456);
  Canvas canvas(screen);
  rig.engine.DrawStep(0);
  // At step 512 the left two of the four columns already show the target.
  rig.engine.DrawStep(512);  // the step MakeTransition draws next
  rig.engine.MakeTransition(canvas, false);
  EXPECT_EQ(Decode(screen.Pixel(0, 0)), (Origin{'T', 0, 0}));
  EXPECT_EQ(Decode(screen.Pixel(2, 1)), (Origin{'S', 2, 1}));
  // Pixels outside the 4 x 2 frame keep the fill colour and read back with full alpha, 0xFF123456.
  EXPECT_EQ(screen.Pixel(4, 0), 0xFF123456u);
  EXPECT_EQ(screen.Pixel(0, 2), 0xFF123456u);
}

}  // namespace
}  // namespace lumivane::transitions
