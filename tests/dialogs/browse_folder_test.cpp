/*
 * Drives the folder browser dialog through its modal loop and checks how it reads and writes the
 * show settings record it is given. On opening, the dialog shows the stored folder, filter index
 * and three check boxes. The include-subfolders and auto-open boxes write the record as soon as
 * they are clicked, while the folder, filter and monitoring choices wait for OK. Each test builds
 * a fresh dialog over the fixture's record and queues its actions with WhenModal before exec().
 * After exec() returns, the test inspects the record. A filter index past the list falls back to 0
 * and a negative one selects no filter.
 */
#include "dialogs/browse_folder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/modal_helper.h"
#include "dialogs/picture_filter.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/filter_combo_box.h"

namespace lumivane::dialogs {
namespace {

// Owns a temporary folder tree with pics/sub, and the settings record that each dialog writes
// into.
class BrowseFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a valid temporary folder every path below would point nowhere, so the test stops
    // here.
    ASSERT_TRUE(dir_.isValid());
    // mkpath creates pics and pics/sub in one call, which gives the tests a folder with a child to
    // move into.
    QDir(dir_.path()).mkpath("pics/sub");
  }
  // cleanPath normalises the joined text so it can be compared with the directory the list box
  // reports.
  QString pics() const { return QDir::cleanPath(dir_.path() + "/pics"); }
  // Shows the dialog modally, lets `act` work on it, returns the result.
  int Run(TFormBrowseFolder& dialog, std::function<void(TFormBrowseFolder&)> act) {
    // The action is queued before exec() because exec() blocks in its own event loop. The helper's
    // timer fires inside that loop once the dialog is the visible modal window. The action must
    // close the dialog, or exec() never returns.
    test::WhenModal([&](QWidget*) { act(dialog); });
    // Gives QDialog::Accepted or Rejected, depending on how the action closed the dialog.
    return dialog.exec();
  }
  QTemporaryDir dir_;
  // Starts with the record's default values; each test sets only the fields it checks.
  show::Settings settings_;
};

// All five settings are shown on opening, and OK writes all five, including the include box that
// was changed without a click.
TEST_F(BrowseFolder, ShowsTheSettingsAndOkStoresAllFive) {
  settings_.LastFolder = pics();
  settings_.FileFilter = 2;
  settings_.IncludeSubfolders = true;
  settings_.FolderMonitor = false;
  settings_.AutoOpenFolder = false;
  TFormBrowseFolder dialog(nullptr, settings_);
  EXPECT_EQ(dialog.objectName(), "FormBrowseFolder");
  EXPECT_EQ(dialog.windowTitle(), "Browse for Folder");

  // Expectations inside the action run while the dialog is still modal, before exec() returns.
  const int result = Run(dialog, [&](TFormBrowseFolder& d) {
    EXPECT_EQ(d.JvDirectoryListBox1->Directory(), pics());
    EXPECT_EQ(d.FilterComboBox2->ItemIndex(), 2);
    EXPECT_TRUE(d.CheckBoxInclude->isChecked());
    EXPECT_FALSE(d.CheckFolderMonitor1->isChecked());
    EXPECT_FALSE(d.chkbxAutoOpen->isChecked());
    EXPECT_TRUE(d.CheckBoxInclude->isEnabled());

    d.JvDirectoryListBox1->SetDirectory(pics() + "/sub");
    // Index 7 is the PNG row in the filter table of the next test, hence the *.png mask checked at
    // the end.
    d.FilterComboBox2->setCurrentIndex(7);
    d.CheckBoxInclude->setChecked(false);  // not clicked: stored only by OK
    // Monitoring is clicked, yet it is still written only by OK, as the Cancel test below shows.
    d.CheckFolderMonitor1->click();
    d.chkbxAutoOpen->setChecked(true);
    // As the default button, OK is what Return triggers.
    EXPECT_TRUE(d.BitBtnOk->isDefault());
    d.BitBtnOk->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(settings_.LastFolder, pics() + "/sub");
  EXPECT_EQ(settings_.FileFilter, 7);
  EXPECT_FALSE(settings_.IncludeSubfolders);
  EXPECT_TRUE(settings_.FolderMonitor);
  EXPECT_TRUE(settings_.AutoOpenFolder);
  // What the Open Folder command reads afterwards.
  EXPECT_EQ(dialog.JvDirectoryListBox1->Directory(), pics() + "/sub");
  EXPECT_EQ(dialog.FilterComboBox2->Mask(), "*.png");
}

// Checks the caption and mask of each of the 16 filters, and that the All graphics mask is the
// others joined in a fixed order.
TEST_F(BrowseFolder, TheFiltersAndTheAllGraphicsMask) {
  TFormBrowseFolder dialog(nullptr, settings_);
  platform::FilterComboBox* f = dialog.FilterComboBox2;
  // The table below has 16 rows, so the count must match it for the loops to cover the whole list.
  ASSERT_EQ(f->count(), kPictureFilterCount);
  const char* expected[16][2] = {
      {"All graphics",
       "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;*.png;*.wmf;*."
       "emf;"
       "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.jp2;*.j2k;*.jpc;*.j2c;*.gif;*.dds;*."
       "wdp;"
       "*.jxr;*.hdp;*.heic;*.heif;*.heics;*.avcs;*.heifs;*.webp"},
      {"TIFF Bitmap (TIF;TIFF;FAX;G3N;G3F)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f"},
      {"JPEG Bitmap (JPG;JPEG;JPE)", "*.jpg;*.jpeg;*.jpe"},
      {"PaintBrush (PCX)", "*.pcx"},
      {"Windows Bitmap (BMP;DIB;RLE)", "*.bmp;*.dib;*.rle"},
      {"Windows Icon (ICO)", "*.ico"},
      {"Windows Cursor (CUR)", "*.cur"},
      {"Portable Network Graphics (PNG)", "*.png"},
      {"Windows Metafile (WMF)", "*.wmf"},
      {"Enhanced Windows Metafile (EMF)", "*.emf"},
      {"Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"},
      {"CompuServe Bitmap (GIF)", "*.gif"},
      {"Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)", "*.pxm;*.ppm;*.pgm;*.pbm"},
      {"JPEG2000 (JP2)", "*.jp2"},
      {"JPEG2000 Code Stream (J2K;JPC;J2C)", "*.j2k;*.jpc;*.j2c"},
      {"WIC formats", "*.dds;*.wdp;*.jxr;*.hdp;*.heic;*.heif;*.heics;*.avcs;*.heifs;*.webp"},
  };
  QStringList joined;
  for (int i = 0; i < 16; ++i) {
    // The mask follows the selected index, so each item is selected before its mask is read.
    f->SetItemIndex(i);
    EXPECT_EQ(f->itemText(i), QString::fromLatin1(expected[i][0]));
    EXPECT_EQ(f->Mask(), QString::fromLatin1(expected[i][1])) << i;
  }
  // "All graphics" is the others in the order 1-10, 12-14, 11, 15.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 11, 15})
    joined << QString::fromLatin1(expected[i][1]);
  // The pieces are joined with ';' and no spaces, the same separator used inside each mask.
  EXPECT_EQ(joined.join(';'), QString::fromLatin1(expected[0][1]));
}

// Any index at or past the item count of 16 shows as 0, and 0 is written back even when the dialog
// is cancelled.
TEST_F(BrowseFolder, AFilterIndexPastTheListBecomesZeroEvenOnCancel) {
  for (int stored : {16, 99, 2147483647}) {
    settings_.FileFilter = stored;
    TFormBrowseFolder dialog(nullptr, settings_);
    const int result = Run(dialog, [&](TFormBrowseFolder& d) {
      EXPECT_EQ(d.FilterComboBox2->ItemIndex(), 0) << stored;
      EXPECT_EQ(d.FilterComboBox2->currentText(), "All graphics");
      d.BitBtnCancel->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Cancel still leaves 0 in the record, so this correction is written outside the OK path.
    EXPECT_EQ(settings_.FileFilter, 0) << stored;
  }
  // 15 is the last index and is in range, so it is kept.
  settings_.FileFilter = 15;
  TFormBrowseFolder dialog(nullptr, settings_);
  // Calling FormShow directly fills the controls without running exec().
  dialog.FormShow();
  EXPECT_EQ(dialog.FilterComboBox2->ItemIndex(), 15);
}

// A negative index selects no filter: the folder's every picture. OK keeps
// the stored index, until a filter is chosen.
TEST_F(BrowseFolder, ANegativeFilterIndexSelectsNoFilter) {
  // -2147483647 - 1 spells INT_MIN without an overflowing literal, because 2147483648 does not fit
  // in an int.
  for (int stored : {-1, -40, -2147483647 - 1}) {
    settings_.FileFilter = stored;
    TFormBrowseFolder dialog(nullptr, settings_);
    const int result = Run(dialog, [&](TFormBrowseFolder& d) {
      EXPECT_EQ(d.FilterComboBox2->ItemIndex(), -1) << stored;
      // With no filter selected, the mask matches every file name.
      EXPECT_EQ(d.FilterComboBox2->Mask(), "*.*");
      d.BitBtnOk->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // No filter was picked, so OK writes back the negative value unchanged.
    EXPECT_EQ(settings_.FileFilter, stored);
  }
  // This dialog still starts with INT_MIN left over from the loop, so no filter is selected until
  // index 7 is set.
  TFormBrowseFolder dialog(nullptr, settings_);
  Run(dialog, [&](TFormBrowseFolder& d) {
    d.FilterComboBox2->setCurrentIndex(7);
    d.BitBtnOk->click();
  });
  EXPECT_EQ(settings_.FileFilter, 7);
}

// Turning monitoring on disables the include box but keeps its check mark, and OK writes that
// mark.
TEST_F(BrowseFolder, MonitoringDisablesIncludeButOkStoresItsCheckMark) {
  settings_.IncludeSubfolders = true;
  settings_.FolderMonitor = true;
  TFormBrowseFolder dialog(nullptr, settings_);
  Run(dialog, [&](TFormBrowseFolder& d) {
    EXPECT_FALSE(d.CheckBoxInclude->isEnabled());
    EXPECT_TRUE(d.CheckBoxInclude->isChecked());
    // Each click toggles monitoring, and the include box's enabled state follows at once.
    d.CheckFolderMonitor1->click();
    EXPECT_TRUE(d.CheckBoxInclude->isEnabled());
    d.CheckFolderMonitor1->click();
    EXPECT_FALSE(d.CheckBoxInclude->isEnabled());
    d.BitBtnOk->click();
  });
  EXPECT_TRUE(settings_.IncludeSubfolders);
  EXPECT_TRUE(settings_.FolderMonitor);
}

// Include and auto-open are written the moment they are clicked, so Cancel cannot undo them. The
// monitoring, filter and folder changes are dropped.
TEST_F(BrowseFolder, IncludeAndAutoOpenAreStoredAtOnceAndCancelKeepsThem) {
  settings_.LastFolder = pics();
  settings_.IncludeSubfolders = false;
  settings_.AutoOpenFolder = false;
  settings_.FolderMonitor = false;
  settings_.FileFilter = 3;
  TFormBrowseFolder dialog(nullptr, settings_);
  const int result = Run(dialog, [&](TFormBrowseFolder& d) {
    d.CheckBoxInclude->click();
    EXPECT_TRUE(settings_.IncludeSubfolders);
    d.chkbxAutoOpen->click();
    EXPECT_TRUE(settings_.AutoOpenFolder);
    // The rest waits for OK.
    d.CheckFolderMonitor1->click();
    d.FilterComboBox2->setCurrentIndex(5);
    d.JvDirectoryListBox1->SetDirectory(pics() + "/sub");
    EXPECT_FALSE(settings_.FolderMonitor);
    // Escape rejects the dialog just as the Cancel button does.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(settings_.IncludeSubfolders);
  EXPECT_TRUE(settings_.AutoOpenFolder);
  EXPECT_FALSE(settings_.FolderMonitor);
  EXPECT_EQ(settings_.FileFilter, 3);
  EXPECT_EQ(settings_.LastFolder, pics());
}

// An empty LastFolder and one that no longer exists both fall back to the process's current
// folder.
TEST_F(BrowseFolder, AnEmptyOrMissingLastFolderStartsAtTheCurrentFolder) {
  const QString old = QDir::currentPath();
  // setCurrent fails on a missing path, so this assert guards the expectations below.
  ASSERT_TRUE(QDir::setCurrent(pics() + "/sub"));
  for (const QString& last : {QString(), pics() + "/gone"}) {
    settings_.LastFolder = last;
    TFormBrowseFolder dialog(nullptr, settings_);
    dialog.FormShow();
    EXPECT_EQ(dialog.JvDirectoryListBox1->Directory(), pics() + "/sub") << last.toStdString();
  }
  // Failed EXPECTs do not return early, so the working folder is restored for later tests.
  QDir::setCurrent(old);
}

// The Desktop button moves the list to the desktop folder, and OK stores that folder.
TEST_F(BrowseFolder, DesktopShowsTheDesktopFolderAndOkStoresIt) {
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  // HOME and XDG_CONFIG_HOME both point into the temporary folder, so the desktop folder the test
  // expects lies under it.
  qputenv("HOME", dir_.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (dir_.path() + "/cfg").toUtf8());
  // The Desktop folder is created before the click, so the list has a real directory to show.
  QDir(dir_.path()).mkpath("Desktop");
  settings_.LastFolder = pics();
  TFormBrowseFolder dialog(nullptr, settings_);
  Run(dialog, [&](TFormBrowseFolder& d) {
    d.ButtonDesktop->click();
    EXPECT_EQ(d.JvDirectoryListBox1->Directory(), QDir::cleanPath(dir_.path() + "/Desktop"));
    d.BitBtnOk->click();
  });
  EXPECT_EQ(settings_.LastFolder, QDir::cleanPath(dir_.path() + "/Desktop"));
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Every control can be found by object name, and the check boxes and desktop button carry their
// English captions.
TEST_F(BrowseFolder, EveryControlCarriesItsName) {
  TFormBrowseFolder dialog(nullptr, settings_);
  for (const char* name : {"GroupBox1", "JvDriveCombo1", "JvDirectoryListBox1", "ButtonDesktop",
                           "FilterComboBox2", "CheckBoxInclude", "CheckFolderMonitor1", "chkbxAutoOpen",
                           "BitBtnOk", "BitBtnCancel", "JvComputerInfoEx1"})
    EXPECT_NE(dialog.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(dialog.CheckBoxInclude->text(), "Include sub-folders");
  EXPECT_EQ(dialog.CheckFolderMonitor1->text(), "Folder monitoring");
  EXPECT_EQ(dialog.chkbxAutoOpen->text(),
            "Automatically open the previously selected folder at program starting.");
  EXPECT_EQ(dialog.ButtonDesktop->text(), "Desktop");
}

}  // namespace
}  // namespace lumivane::dialogs
