// The options dialog's conversions: seconds, zoom filters, the effect list,
// the language list, and the radio groups that language files fill.
#include "dialogs/options_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "dialogs/radio_group.h"
#include "dialogs/seconds_spin_edit.h"
#include "transitions/effect_catalogue.h"

namespace lumivane::dialogs {
namespace {

TEST(Seconds, TheSpinShowsTheShortestTextWithOneDecimalAtLeast) {
  const struct {
    int ms;
    const char* english;
    const char* german;
  } cases[] = {{3000, "3.0", "3,0"},
               {500, "0.5", "0,5"},
               {1234, "1.234", "1,234"},
               {0, "0.0", "0,0"},
               {1000000, "1000.0", "1000,0"}};
  for (const auto& c : cases) {
    SecondsSpinEdit spin;
    spin.setLocale(QLocale(QLocale::English));
    spin.SetMilliseconds(c.ms);
    EXPECT_EQ(spin.text(), c.english) << c.ms;
    EXPECT_EQ(spin.Milliseconds(), c.ms);
    spin.setLocale(QLocale(QLocale::German));
    spin.SetMilliseconds(c.ms);
    EXPECT_EQ(spin.text(), c.german) << c.ms;
    EXPECT_EQ(spin.Milliseconds(), c.ms);
  }
}

TEST(Seconds, WhatIsTypedCountsBeforeItIsConfirmed) {
  const struct {
    const char* typed;
    int ms;
  } cases[] = {{"32.3", 32300}, {"0.25", 250}, {"5000", 1000000}, {"", 3000}, {"abc", 3000}};
  for (const auto& c : cases) {
    SecondsSpinEdit spin;
    spin.setLocale(QLocale(QLocale::English));
    spin.SetMilliseconds(3000);
    spin.lineEdit()->setText(c.typed);
    EXPECT_EQ(spin.Milliseconds(), c.ms) << c.typed;
  }
}

// A value the range cannot show is shown as the nearest it can, and given
// back as it is shown.
TEST(Seconds, ValuesBeyondTheRangeShowAndGiveTheNearestItHolds) {
  const struct {
    int ms;
    const char* shown;
    int given;
    int afterStepUp;  // at the top the step changes nothing
  } cases[] = {{-500, "0.0", 0, 100},
               {INT32_MIN, "0.0", 0, 100},
               {5000000, "1000.0", 1000000, 1000000},
               {INT32_MAX, "1000.0", 1000000, 1000000},
               {1234, "1.234", 1234, 1334}};
  for (const auto& c : cases) {
    SecondsSpinEdit spin;
    spin.setLocale(QLocale(QLocale::English));
    spin.SetMilliseconds(c.ms);
    EXPECT_EQ(spin.text(), c.shown) << c.ms;
    EXPECT_EQ(spin.Milliseconds(), c.given) << c.ms;
    spin.stepUp();
    EXPECT_EQ(spin.Milliseconds(), c.afterStepUp) << c.ms;
  }
}

TEST(ZoomFilter, StoredFiltersAndListItems) {
  const struct { int stored, item; } shown[] = {{0, 0}, {9, 1}, {5, 2}, {4, 2}, {1, 2}, {7, 2}, {18, 2}};
  for (const auto& c : shown) EXPECT_EQ(ZoomFilterItem(c.stored), c.item) << c.stored;
  EXPECT_EQ(ZoomFilterOfItem(0), 0);
  EXPECT_EQ(ZoomFilterOfItem(1), 9);
  EXPECT_EQ(ZoomFilterOfItem(2), 5);
  // A stored 4 is shown as "Best Quality" and stored back as 5.
  EXPECT_EQ(ZoomFilterOfItem(ZoomFilterItem(4)), 5);
}

TEST(EffectList, EveryItemGivesItsEffectNumber) {
  const QStringList items = transitions::EffectMenuItems();
  ASSERT_EQ(items.size(), 250);
  for (int i = 0; i < items.size(); ++i) EXPECT_EQ(EffectNumberOfItem(items.at(i)), i);
  // An item that is the number alone.
  EXPECT_EQ(EffectNumberOfItem("17"), 17);

  // The item of a stored effect; none matches: "0 - RANDOM".
  const struct { int effect, item; } cases[] = {{0, 0}, {17, 17}, {249, 249}, {250, 0}, {-3, 0}, {1000, 0}};
  for (const auto& c : cases) EXPECT_EQ(EffectItemOf(items, c.effect), c.item) << c.effect;
}

TEST(LanguageList, EnglishFirstThenTheFilesFoundByName) {
  QTemporaryDir program, data;
  for (const char* name :
       {"German.lng", "English.lng", "english.lng", "French.LNG", "notes.txt", ".Hidden.lng"})
    QFile(program.filePath(name)).open(QIODevice::WriteOnly);
  QDir(program.path()).mkdir("Folder.lng");
  for (const char* name : {"Native.lng", "German.lng"}) QFile(data.filePath(name)).open(QIODevice::WriteOnly);

  const QStringList items = LanguageList({program.path(), data.path()});
  // "english.lng" is another file on Linux; German.lng of the second folder is already listed.
  EXPECT_EQ(items, (QStringList{"English.lng", ".Hidden.lng", "english.lng", "French.LNG", "German.lng",
                                "Native.lng"}));
  // A missing folder lists nothing.
  EXPECT_EQ(LanguageList({program.filePath("none")}), QStringList{"English.lng"});
}

TEST(LanguageList, TheSettingFindsItsOwnFileFirst) {
  const QStringList items{"English.lng", "english.lng", "German.lng"};
  const struct {
    const char* language;
    int item;
  } cases[] = {{"English.lng", 0}, {"english.lng", 1},  {"ENGLISH.LNG", 0},
               {"german.LNG", 2},  {"Klingon.lng", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(LanguageItem(items, c.language), c.item) << c.language;
}

TEST(RadioGroup, ItemsAndTheChoice) {
  TRadioGroup group("Mode");
  group.SetItems({"Tiled", "Stretched", "Normal"});
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(2);
  EXPECT_EQ(group.ItemIndex(), 2);
  // New texts for as many items keep the choice.
  group.SetItems({"Gekachelt", "Gestreckt", "Normal"});
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_EQ(group.Button(0)->text(), "Gekachelt");
  // An index outside the list chooses none.
  group.SetItemIndex(5);
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(1);
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  // Another number of items: the choice stays while its index exists.
  group.SetItemIndex(1);
  group.SetItems({"A", "B"});
  EXPECT_EQ(group.ItemIndex(), 1);
  group.SetItems({"A"});
  EXPECT_EQ(group.ItemIndex(), -1);

  // A click is reported with its item.
  QList<int> clicked;
  QObject::connect(&group, &TRadioGroup::Clicked, [&](int i) { clicked << i; });
  group.SetItems({"One", "Multiple"});
  group.Button(1)->click();
  EXPECT_EQ(clicked, QList<int>{1});
  EXPECT_EQ(group.ItemIndex(), 1);
}

}  // namespace
}  // namespace lumivane::dialogs
