// Removing, moving and sorting rows with their selection.
#include "editor/core/row_model.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace lumivane::editor {
namespace {

// Rows named by letters: row "c" is /p/c.jpg with its own rotation,
// transition and interval, so fields that did not travel show.
RowModel Rows(const QString& letters) {
  RowModel m;
  for (int i = 0; i < letters.size(); ++i)
    m.Append({i % kRotationCodeCount, "/p/" + letters.mid(i, 1) + ".jpg", QString::number(i),
              QString::number(i + 1)});
  return m;
}

QString Letters(const RowModel& m) {
  QString s;
  for (const EditorRow& r : m.rows()) {
    s += r.fileName.mid(3, 1);
    // The other fields must still belong to the same picture.
    const int original = r.transition.toInt();
    EXPECT_EQ(r.rotation, original % kRotationCodeCount) << r.fileName.toStdString();
    EXPECT_EQ(r.interval, QString::number(original + 1)) << r.fileName.toStdString();
  }
  return s;
}

std::vector<bool> Selection(const QString& marks) {  // "..xx.." = rows 3 and 4
  std::vector<bool> s;
  for (QChar c : marks) s.push_back(c == 'x');
  return s;
}

QString Marks(const std::vector<bool>& s) {
  QString out;
  for (bool b : s) out += b ? 'x' : '.';
  return out;
}

TEST(RowModel, RemoveSelected) {
  RowModel m = Rows("abcde");
  m.RemoveSelected(Selection(".xx.."));
  EXPECT_EQ(Letters(m), "ade");
  m.RemoveSelected(Selection(".."));  // shorter than the rows: the rest unselected
  EXPECT_EQ(Letters(m), "ade");
  m.RemoveSelected(Selection("xxx"));
  EXPECT_TRUE(m.isEmpty());
}

TEST(RowModel, MoveUpAndDown) {
  struct Case {
    QString rows, selected;
    bool up;
    QString rowsAfter, selectedAfter;
  };
  const Case cases[] = {
      {"abcdef", "..xx..", true, "acdbef", ".xx..."},
      {"acdbef", ".xx...", false, "abcdef", "..xx.."},
      {"abcdef", "x.....", true, "abcdef", "x....."},   // the first row stays
      {"abcdef", "xx....", true, "bacdef", "x....."},   // the second swaps with it; one stays selected
      {"abcdef", ".....x", false, "abcdef", ".....x"},  // the last row stays
      {"abcdef", "....xx", false, "abcdfe", ".....x"},
      {"abcdef", "x.x.x.", false, "badcfe", ".x.x.x"},
      {"abcdef", "......", true, "abcdef", "......"},
      {"a", "x", true, "a", "x"},
      {"", "", false, "", ""},
  };
  for (const Case& c : cases) {
    RowModel m = Rows(c.rows);
    std::vector<bool> sel = Selection(c.selected);
    c.up ? m.MoveUp(sel) : m.MoveDown(sel);
    // Rows() names letters by position; compare by the letters moved.
    QString got;
    for (const EditorRow& r : m.rows()) got += r.fileName.mid(3, 1);
    EXPECT_EQ(got, c.rowsAfter) << c.rows.toStdString() << " " << c.selected.toStdString();
    EXPECT_EQ(Marks(sel), c.selectedAfter) << c.rows.toStdString() << " " << c.selected.toStdString();
    Letters(m);
  }
}

TEST(RowModel, SortByFileNameCarriesTheFields) {
  RowModel m = Rows("dbca");
  EXPECT_EQ(m.SortByFileName(), std::vector<int>({3, 1, 2, 0}));
  EXPECT_EQ(Letters(m), "abcd");

  // Equal names keep their order.
  RowModel same;
  same.Append({kRot180, "/p/x.jpg", "1", "1"});
  same.Append({kRotNone, "/p/a.jpg", "2", "2"});
  same.Append({kRot90cw, "/p/x.jpg", "3", "3"});
  same.SortByFileName();
  EXPECT_EQ(same.at(0).fileName, "/p/a.jpg");
  EXPECT_EQ(same.at(1).transition, "1");
  EXPECT_EQ(same.at(2).transition, "3");
}

TEST(RowModel, SlideLinesInRowOrder) {
  RowModel m;
  m.Append({kRotNone, "/p/a.jpg", "0", "3"});
  m.Append({kRot90ccw, "/p/b.jpg", "", "2.5"});
  EXPECT_EQ(m.SlideLines(QLocale::c()), QStringList({"\"/p/a.jpg\",,0,3000", "\"/p/b.jpg\",p90,,2500"}));
}

}  // namespace
}  // namespace lumivane::editor
