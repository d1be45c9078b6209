// The template writer: exact bytes of a small form, merging, repeated runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "lang/lang_changer.h"
#include "lang/lang_file.h"
#include "lang/lang_test_util.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {
namespace {

using test::Utf16;

// An object reachable only through properties. Next lets two of them point at each other, so the
// writer's handling of cycles can be tested.
class Inner : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Text MEMBER text)
  Q_PROPERTY(QObject* Next MEMBER next)

 public:
  using QObject::QObject;
  QString text;
  QObject* next = nullptr;
};

// Under the default settings the writer skips Category, DefaultExt and the number properties.
// NumbersOnRequest writes them after replacing the exclusion list and passing the number flags.
class Holder : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Category MEMBER category)
  Q_PROPERTY(QString DefaultExt MEMBER defaultExt)
  Q_PROPERTY(QString Title MEMBER title)
  Q_PROPERTY(QObject* Extra MEMBER extra)
  Q_PROPERTY(QObject* Link MEMBER link)
  Q_PROPERTY(int Count MEMBER count)
  Q_PROPERTY(double Zoom MEMBER zoom)

 public:
  using QWidget::QWidget;
  QString category = "cat", defaultExt = "wav", title = " Inner title ";
  QObject* extra = nullptr;
  QObject* link = nullptr;
  int count = 3;
  double zoom = 0.5;
};

// Sets the name and returns the same pointer, so creating and naming fit in one expression.
template <class T>
T* Named(T* object, const char* name) {
  object->setObjectName(name);
  return object;
}

class TemplateWriter : public ::testing::Test {
 protected:
  // Pointing the program folder at the temporary directory puts Native.lng inside it; the
  // destructor clears the setting again.
  TemplateWriter() {
    platform::SetProgramFolder(dir_.path());
    form_.setObjectName("FormOptions");
    form_.setWindowTitle("Options");
    auto* button = Named(new QPushButton(" &OK ", &form_), "Button1");
    button->setToolTip("Press\nhere");
    auto* postfix = Named(new QLabel("Postfix", &form_), "Label_lng");
    // A text of one space trims to nothing, so no entry is written.
    Named(new QLabel(" ", &form_), "Label3");  // nothing to write
    auto* action = Named(new QAction("Act", &form_), "Action1");
    // Tool1 gets no entries of its own; its action's Caption and Hint are written under Action1.
    Named(new QToolButton(&form_), "Tool1")->setDefaultAction(action);  // the action supplies its texts
    auto* holder = Named(new Holder(&form_), "Holder1");
    auto* a = new Inner(holder);
    auto* b = new Inner(holder);
    a->text = "a";
    a->next = b;
    b->text = "b\r\nc";
    b->next = a;  // leads back: written once
    holder->extra = a;
    // Label_lng is reached both here and as a component, but is written once, in LngControls,
    // without the form prefix.
    holder->link = postfix;  // a component of the form: written under its own name only
  }
  ~TemplateWriter() override { platform::SetProgramFolder(QString()); }

  QByteArray Template() const {
    // "<missing>" makes a missing file fail the byte comparison visibly instead of matching an
    // empty array.
    return platform::ReadFileBytes(TLangChanger::TemplatePath()).value_or("<missing>");
  }

  QTemporaryDir dir_;
  TLangChanger changer_;
  QDialog form_;
};

// Values are trimmed (" &OK " becomes "&OK") and line breaks are stored as {\n}, with \r\n line
// ends. b's text is reached through Extra.Next, and the cycle back to a adds nothing.
const QString kFormEntries =
    "FormOptions.Caption=Options\r\n"
    "FormOptions.Button1.Caption=&OK\r\n"
    "FormOptions.Button1.Hint=Press{\\n}here\r\n"
    "FormOptions.Action1.Caption=Act\r\n"
    "FormOptions.Action1.Hint=Act\r\n"
    "FormOptions.Holder1.Extra.Next.Text=b{\\n}c\r\n"
    "FormOptions.Holder1.Extra.Text=a\r\n"
    "FormOptions.Holder1.Title=Inner title\r\n";

TEST_F(TemplateWriter, WritesTheFormsTextsExactly) {
  EXPECT_EQ(TLangChanger::TemplatePath(), dir_.filePath("Native.lng"));
  ASSERT_TRUE(changer_.SaveProperties(&form_, skStringProperties));
  EXPECT_EQ(changer_.SavedForm, &form_);
  const QByteArray expected =
      Utf16("[Translations]\r\n" + kFormEntries + "\r\n[LngControls]\r\nLabel_lng.Caption=Postfix\r\n\r\n");
  EXPECT_EQ(Template(), expected);

  // A second run replaces every entry in place and adds none.
  ASSERT_TRUE(changer_.SaveProperties(&form_, skStringProperties));
  EXPECT_EQ(Template(), expected);
}

// Lines before the first section are dropped, and LngCaptions keeps its entry trimmed. A key
// matching case-insensitively is replaced in place in the writer's spelling. Unknown keys and
// sections are kept, and new entries are appended.
TEST_F(TemplateWriter, MergesIntoTheTemplateItFinds) {
  test::WriteBytes(TLangChanger::TemplatePath(),
                   Utf16("; comment\r\nbefore=1\r\n[LngCaptions]\r\n  options = Optionen \r\n"
                         "[Translations]\r\nformoptions.button1.caption=old\r\nFormX.Y.Caption=keep\r\n"
                         "[Custom]\r\nhand=made\r\nbare\r\n",
                         false));
  ASSERT_TRUE(changer_.SaveProperties(&form_, skStringProperties));
  EXPECT_EQ(Template(), Utf16("[LngCaptions]\r\noptions=Optionen\r\n\r\n"
                              "[Translations]\r\n"
                              "FormOptions.Button1.Caption=&OK\r\n"  // replaced in place
                              "FormX.Y.Caption=keep\r\n"
                              "FormOptions.Button1.Hint=Press{\\n}here\r\n"
                              "FormOptions.Action1.Caption=Act\r\n"
                              "FormOptions.Action1.Hint=Act\r\n"
                              "FormOptions.Holder1.Extra.Next.Text=b{\\n}c\r\n"
                              "FormOptions.Holder1.Extra.Text=a\r\n"
                              "FormOptions.Holder1.Title=Inner title\r\n\r\n"
                              "[Custom]\r\nhand=made\r\nbare\r\n\r\n"
                              // LngCaptions covers "Options" for Translations, not for LngControls
                              "[LngControls]\r\nLabel_lng.Caption=Postfix\r\n\r\n"));
}

TEST_F(TemplateWriter, NumbersOnRequest) {
  // Under a German locale Zoom writes as "0,5". Resetting to C afterwards keeps later tests
  // unaffected.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  changer_.SetExcludeProperties({"Title", "size", "Caption"});
  changer_.SavedForm = &form_;
  ASSERT_TRUE(changer_.SaveObject(form_.findChild<Holder*>(), "FormOptions.Holder1",
                                  skIntegerProperties | skFloatProperties | skStringProperties));
  QLocale::setDefault(QLocale::c());
  const LangDocument doc = LangDocument::Parse(DecodeLangText(Template()));
  EXPECT_EQ(doc.Keys(kTranslations),
            QStringList({"FormOptions.Holder1.Category", "FormOptions.Holder1.Count",
                         "FormOptions.Holder1.DefaultExt", "FormOptions.Holder1.Extra.Next.Text",
                         "FormOptions.Holder1.Extra.Text", "FormOptions.Holder1.Zoom"}));
  EXPECT_EQ(doc.Value(kTranslations, "FormOptions.Holder1.Count"), "3");
  EXPECT_EQ(doc.Value(kTranslations, "FormOptions.Holder1.Zoom"), "0,5");
}

TEST_F(TemplateWriter, SaveObjectAfterTheFormIsGone) {
  {
    QDialog gone;
    gone.setObjectName("FormGone");
    ASSERT_TRUE(changer_.SaveProperties(&gone, skStringProperties));
  }
  // SavedForm follows the form and becomes null once it is destroyed; SaveObject still works
  // afterwards.
  EXPECT_EQ(changer_.SavedForm, nullptr);
  EXPECT_TRUE(changer_.SaveObject(&form_, "FormOptions", skStringProperties));
}

TEST_F(TemplateWriter, AnUnwritableTemplateIsReported) {
  // A directory at the template's path makes every write fail, and a null form is refused too.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Native.lng"));
  EXPECT_FALSE(changer_.SaveProperties(&form_, skStringProperties));
  EXPECT_FALSE(changer_.SaveObject(&form_, "FormOptions", skStringProperties));
  EXPECT_FALSE(changer_.SaveProperties(nullptr, skStringProperties));
}

}  // namespace
}  // namespace lumivane::lang

#include "template_writer_test.moc"
