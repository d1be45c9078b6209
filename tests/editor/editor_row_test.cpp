// A row's slide line and the rows rebuilt from slide lines.
#include "editor/core/editor_row.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace lumivane::editor {
namespace {

const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(RowToSlideLine, FieldsAndIntervals) {
  struct Case {
    EditorRow row;
    QString line;
  };
  const Case cases[] = {
      {{kRotNone, "/p/a.jpg", "5", "3"}, "\"/p/a.jpg\",,5,3000"},
      {{kRot90cw, "/p/a.jpg", "0", "2.5"}, "\"/p/a.jpg\",m90,0,2500"},
      {{kRot180, "/p/a.jpg", "17", "0.1"}, "\"/p/a.jpg\",p180,17,100"},
      {{kRot90ccw, "/p/a.jpg", "249", "1.15"}, "\"/p/a.jpg\",p90,249,1150"},
      // An unknown code writes no marker; an empty transition stays empty.
      {{7, "/p/a.jpg", "", "0"}, "\"/p/a.jpg\",,,0"},
      {{-1, "/p/a.jpg", "", "3"}, "\"/p/a.jpg\",,,3000"},
      // A fraction of a millisecond is cut: the file holds whole milliseconds.
      {{kRotNone, "/p/a.jpg", "1", "2.5555"}, "\"/p/a.jpg\",,1,2555"},
      {{kRotNone, "/p/a.jpg", "1", "0.0019"}, "\"/p/a.jpg\",,1,1"},
      {{kRotNone, "/p/a.jpg", "1", "1000"}, "\"/p/a.jpg\",,1,1000000"},
      // Any path survives: quotes doubled, blanks and commas inside the quotes.
      {{kRotNone, "/p/say \"hi\", you.jpg", "1", "1"}, "\"/p/say \"\"hi\"\", you.jpg\",,1,1000"},
      {{kRotNone, "", "1", "1"}, "\"\",,1,1000"},
      // Text that is not a number counts as 0 ms, the ShowDelay setting.
      {{kRotNone, "/p/a.jpg", "1", "abc"}, "\"/p/a.jpg\",,1,0"},
  };
  for (const Case& c : cases) EXPECT_EQ(RowToSlideLine(c.row, kC), c.line) << c.row.interval.toStdString();
}

TEST(RowToSlideLine, UsesTheUsersDecimalSeparator) {
  EXPECT_EQ(RowToSlideLine({kRotNone, "/p/a.jpg", "1", "2,5"}, kGerman), "\"/p/a.jpg\",,1,2500");
  // Thousands are never grouped on either side.
  EXPECT_EQ(RowToSlideLine({kRotNone, "/p/a.jpg", "1", "1.000"}, kGerman), "\"/p/a.jpg\",,1,0");
}

TEST(SecondsText, ShortestDecimal) {
  struct Case {
    double seconds;
    QString c, german;
  };
  const Case cases[] = {
      {3, "3", "3"},
      {2.5, "2.5", "2,5"},
      {1.234, "1.234", "1,234"},
      {0, "0", "0"},
      {2147483.647, "2147483.647", "2147483,647"},
      {0.1 + 0.2, "0.3", "0,3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsText(c.seconds, kC), c.c);
    EXPECT_EQ(SecondsText(c.seconds, kGerman), c.german);
  }
}

TEST(NewRow, TakesTheEffectAndShowDelaySettings) {
  EXPECT_EQ(NewRow("/p/a.jpg", 0, 2500, kC), (EditorRow{kRotNone, "/p/a.jpg", "0", "2.5"}));
  EXPECT_EQ(NewRow("/p/a.jpg", 17, 3000, kC).interval, "3");
  EXPECT_EQ(NewRow("/p/a.jpg", 17, 1234, kGerman).interval, "1,234");
}

TEST(RowsFromSlideLines, ReadsEveryForm) {
  struct Case {
    QString line;
    EditorRow row;
  };
  const Case cases[] = {
      // A bare path, blanks and commas included: no rotation, empty transition, ShowDelay.
      {"/p/My Pictures, 2024/a b.jpg", {kRotNone, "/p/My Pictures, 2024/a b.jpg", "", "3"}},
      {"\"/p/a.jpg\",m90,5,2500", {kRot90cw, "/p/a.jpg", "5", "2.5"}},
      {"\"/p/a.jpg\",p180,,999", {kRot180, "/p/a.jpg", "", "0.999"}},
      {"\"/p/a.jpg\",p90,7,0", {kRot90ccw, "/p/a.jpg", "7", "0"}},
      // Markers compare exactly.
      {"\"/p/a.jpg\",P90,7,1000", {kRotNone, "/p/a.jpg", "7", "1"}},
      {"\"/p/a.jpg\",x,notanumber,1000", {kRotNone, "/p/a.jpg", "notanumber", "1"}},
      // Missing fields read as empty.
      {"\"/p/a.jpg\"", {kRotNone, "/p/a.jpg", "", "3"}},
      {"", {kRotNone, "", "", "3"}},
      {"\"/p/say \"\"hi\"\".jpg\",,1,1", {kRotNone, "/p/say \"hi\".jpg", "1", "0.001"}},
  };
  for (const Case& c : cases) {
    const RowsFromLines got = RowsFromSlideLines({c.line}, RowDefaults{3000, std::nullopt}, kC);
    ASSERT_TRUE(got.error.isEmpty()) << c.line.toStdString();
    ASSERT_EQ(got.rows.size(), 1);
    EXPECT_EQ(got.rows.first(), c.row) << c.line.toStdString();
  }
}

TEST(RowsFromSlideLines, EmptyEffectTakesTheSettingWhenAsked) {
  const RowsFromLines got =
      RowsFromSlideLines({"/p/a.jpg", "\"/p/b.jpg\",,9,"}, RowDefaults{2500, 42}, kGerman);
  ASSERT_EQ(got.rows.size(), 2);
  EXPECT_EQ(got.rows[0].transition, "42");
  EXPECT_EQ(got.rows[0].interval, "2,5");
  EXPECT_EQ(got.rows[1].transition, "9");
}

TEST(RowsFromSlideLines, AnIntervalThatIsNoWholeNumberStopsTheRebuild) {
  for (const QString& bad : {QString("2555.5"), QString("abc"), QString("99999999999")}) {
    const RowsFromLines got =
        RowsFromSlideLines({"\"/p/a.jpg\",,1,1000", "\"/p/b.jpg\",,1," + bad, "\"/p/c.jpg\",,1,1000"},
                           RowDefaults{3000, std::nullopt}, kC);
    ASSERT_EQ(got.rows.size(), 1) << bad.toStdString();
    EXPECT_EQ(got.rows.first().fileName, "/p/a.jpg");
    EXPECT_EQ(got.error, "'" + bad + "' is not a valid integer value");
  }
}

TEST(IntervalMilliseconds, SurvivesTheRowsTextForEveryWholeMillisecond) {
  // What the reader shows must write back unchanged, for any interval the
  // writer can have written.
  for (int ms : {0, 1, 7, 99, 100, 999, 1001, 1150, 2555, 123456, 999999, 2147483647, -5000}) {
    for (const QLocale& locale : {kC, kGerman}) {
      const RowsFromLines got = RowsFromSlideLines({"\"/p\",,," + QString::number(ms)}, {}, locale);
      ASSERT_EQ(got.rows.size(), 1);
      EXPECT_EQ(IntervalMilliseconds(got.rows.first().interval, locale), ms)
          << got.rows.first().interval.toStdString();
    }
  }
}

}  // namespace
}  // namespace lumivane::editor
