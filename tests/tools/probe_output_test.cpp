// lumivane-probe's lines, on a terminal: a file's name and the texts it
// carries are written escaped, so that none of their control characters
// (C0, DEL, C1) or bytes outside UTF-8 reaches the terminal, and TABs and
// line ends in them cannot be taken for the line format's own.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "picture_fixtures.h"
#include "platform/core/file_name.h"
#include "probe_run.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;

// `bytes` as an argument for Probe: every byte but the plainest as \0ooo.
QString ShellBytes(const QByteArray& bytes) {
  QString out;
  for (const char c : bytes) {
    const auto b = uint8_t(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '/' || b == '.')
      out += QChar(b);
    else
      out += QStringLiteral("\\0%1").arg(b, 3, 8, QLatin1Char('0'));
  }
  return out;
}

// Every byte of the output is printable UTF-8, or the line format's TAB and
// line end.
void ExpectNothingForTheTerminal(const QByteArray& output) {
  for (const char c : output) {
    const auto b = uint8_t(c);
    EXPECT_TRUE(b >= 0x20 || b == '\t' || b == '\n') << "byte " << int(b);
    EXPECT_NE(b, 0x7F);
  }
  const QString text = QString::fromUtf8(output);
  EXPECT_EQ(text.toUtf8(), output) << "not UTF-8";
  for (const QChar ch : text) EXPECT_FALSE(ch.unicode() >= 0x80 && ch.unicode() <= 0x9F) << "C1 control";
}

TEST(ProbeOutput, ControlCharactersOfNamesAndTextsAreEscaped) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + '/';
  QImage grey(2, 1, QImage::Format_RGB32);
  grey.fill(Qt::gray);
  const struct {
    const char* what;
    QByteArray name, bytes;
    QByteArray line;  // what the probe writes after the folder's name
  } cases[] = {
      // A title set by OSC 0, TAB, CR, LF, DEL, CSI as a C1 control in
      // UTF-8 and as a bare byte, a byte that is no UTF-8, a backslash,
      // and a letter that stays as it is.
      {"a PGM whose comment sets the clipboard (OSC 52) and the title, and erases its line",
       "t\x1b]0;owned\x07\t\r\n\x7f\xc2\x9b\x9b\xff\\\xc3\xa9.pgm",
       "P5\n#\x1b]52;c;b3duZWQ=\x07\x1b]0;title\x1b\\\x1b[2K\x7f\t\xc2\x9d"
       "end\n2 1\n255\n\x80\x80",
       "t\\x1b]0;owned\\x07\\t\\r\\n\\x7f\\u009b\\x9b\\xff\\\\\xc3\xa9.pgm\t2 x 1\tPNM\t"
       "pnm_comment=\\x1b]52;c;b3duZWQ=\\x07\\x1b]0;title\\x1b\\\\\\x1b[2K\\x7f\\t\\u009dend\n"},
      // Not UTF-8, so read as Windows-1252: 0x81 is its C1 control.
      {"a GIF whose comment colours the terminal over two lines", "colours.gif",
       fx::Gif(grey, "\x1b[31mred\r\nnext\x81\xff\x1b[0m"),
       "colours.gif\t2 x 1\tGIF\tgif_comment=\\x1b[31mred\\r\\nnext\\u0081\xc3\xbf\\x1b[0m\n"},
      {"a file that does not load", "bad\x1b[2J\x07.png", "not a picture", "bad\\x1b[2J\\x07.png\terror: "},
  };
  QStringList args;
  QByteArray expected;
  for (const auto& c : cases) {
    QFile f;
    ASSERT_TRUE(OpenFile(f, DecodeFileName(folder + c.name), QIODevice::WriteOnly)) << c.what;
    f.write(c.bytes);
    f.close();
    args << ShellBytes(folder + c.name);
  }
  const ProbeRun run = Probe(args);
  EXPECT_EQ(run.status, 1) << "one file does not load";
  ExpectNothingForTheTerminal(run.out);
  const QList<QByteArray> lines = run.out.split('\n');
  ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_TRUE((lines[qsizetype(i)] + '\n').startsWith(folder + cases[i].line))
        << lines[qsizetype(i)].toStdString();
  }
  for (const auto& c : cases) RemoveFile(DecodeFileName(folder + c.name));

  // A folder to save into that is not one is named on stderr as safely.
  const ProbeRun wrong = Probe({"--save", ShellBytes(folder + "no\x1b]0;x\x07 such"), ShellBytes(folder)});
  EXPECT_EQ(wrong.status, 2);
  ExpectNothingForTheTerminal(wrong.err);
  EXPECT_TRUE(wrong.err.contains("no\\x1b]0;x\\x07 such is not a folder")) << wrong.err.toStdString();
}

}  // namespace
}  // namespace lumivane::platform
