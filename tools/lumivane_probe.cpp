// lumivane-probe [--save DIR] FILE...: loads each file through the picture
// loader, as a slide show does (by extension, content detection, EXIF
// orientation), and prints one line per file:
//   path <TAB> W x H <TAB> FORMAT [<TAB> field=text]...
//   path <TAB> error: reason
// With --save, each decoded picture is also written to DIR/NAME.png, NAME
// being the file's own name with its extension. Names and fields come from
// outside: whatever in them could drive a terminal, or break the line
// format, is written escaped (see Visible). Exit status 1 when any file
// failed to load or to save, 2 on a wrong command line.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/file_name.h"
#include "platform/imageio/picture_loader.h"

namespace {

using lumivane::platform::LoadedPicture;

constexpr char kUsage[] = "usage: lumivane-probe [--save DIR] FILE...\n";
constexpr char kHelp[] =
    "Loads each picture as the slide show does and prints one line per file:\n"
    "  path<TAB>width x height<TAB>format[<TAB>field=text]...  or  path<TAB>error: reason\n"
    "  (in paths and texts, control characters and bytes that are not UTF-8 are\n"
    "  written \\t \\n \\r \\xhh or \\u0080..\\u009f, and a backslash as \\\\)\n"
    "  --save DIR  also write each decoded picture to DIR/NAME.png (NAME: the file's\n"
    "              own name with its extension; DIR must exist)\n"
    "Exit status: 0 all loaded, 1 a file failed to load or save, 2 wrong command line.\n";

// The length of the well-formed UTF-8 sequence at the start of `b`, 0 when
// there is none: no overlong forms, surrogates or code points past U+10FFFF.
int SequenceLength(QByteArrayView b) {
  const auto at = [&](qsizetype i) { return i < b.size() ? uint8_t(b[i]) : 0; };
  const auto tail = [&](qsizetype i, int low = 0x80, int high = 0xBF) {
    return at(i) >= low && at(i) <= high;
  };
  const uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = lead == 0xE0 ? tail(1, 0xA0) : lead == 0xED ? tail(1, 0x80, 0x9F) : tail(1);
    return second && tail(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = lead == 0xF0 ? tail(1, 0x90) : lead == 0xF4 ? tail(1, 0x80, 0x8F) : tail(1);
    return second && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

// Outside bytes as they may reach a terminal: printable UTF-8 as it is;
// TAB, LF and CR as \t \n \r (the line format's own separators stay
// unambiguous), the C1 controls U+0080..U+009F as \u0080..\u009f, other C0
// controls, DEL and every byte outside well-formed UTF-8 as \xhh, and the
// backslash itself as \\, so that no escape can be forged.
QByteArray Visible(QByteArrayView bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    const auto c = uint8_t(bytes[i]);
    const int length = SequenceLength(bytes.sliced(i));
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      out += QByteArray("\\x") + QByteArray::number(c, 16).rightJustified(2, '0');
    } else if (c == 0xC2 && uint8_t(bytes[i + 1]) <= 0x9F) {
      out += QByteArray("\\u00") + QByteArray::number(uint8_t(bytes[i + 1]), 16);
    } else {
      out += bytes.sliced(i, length);
    }
    i += length == 0 ? 1 : length;
  }
  return out;
}
QByteArray Visible(const QString& text) { return Visible(QByteArrayView(text.toUtf8())); }
QByteArray VisibleName(const QString& path) {
  return Visible(QByteArrayView(lumivane::platform::EncodeFileName(path)));
}

// Writes the picture as DIR/NAME.png; false (said on stderr) when it cannot.
bool Save(const QString& dir, const QString& path, const QImage& image) {
  using namespace lumivane::platform;
  const QString target = dir + QLatin1Char('/') + path.section(QLatin1Char('/'), -1) + QStringLiteral(".png");
  QFile file;
  if (OpenFile(file, target, QIODevice::WriteOnly) && image.save(&file, "PNG") && file.flush()) return true;
  std::fprintf(stderr, "lumivane-probe: cannot write %s: %s\n", VisibleName(target).constData(),
               file.isOpen() ? "write failed" : std::strerror(errno));
  return false;
}

QByteArray Describe(const QString& path, const LoadedPicture& p) {
  if (!p.ok()) return VisibleName(path) + "\terror: " + Visible(p.error);
  QByteArray line = VisibleName(path) + QStringLiteral("\t%1 x %2\t%3")
                                            .arg(p.image.width())
                                            .arg(p.image.height())
                                            .arg(lumivane::platform::FormatName(p.format))
                                            .toUtf8();
  const auto& m = p.metadata;
  const std::pair<const char*, QString> fields[] = {
      {"iptc_caption", m.iptcCaption}, {"tiff_description", m.tiffDescription}, {"tga_id", m.tgaDescriptor},
      {"gif_comment", m.gifComment},   {"pnm_comment", m.pnmComment},           {"xp_title", m.exifXPTitle},
      {"warning", p.warning},
  };
  for (const auto& [name, value] : fields)
    if (!value.isEmpty()) line += QByteArray("\t") + name + '=' + Visible(value);
  if (m.exifOrientation != 0) line += "\torientation=" + QByteArray::number(m.exifOrientation);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumivane::platform;
  QCoreApplication app(argc, argv);
  // Names are taken as bytes: Qt's own arguments() would lose those that
  // are not UTF-8.
  QString saveDir;
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s%s", kUsage, kHelp);
      return 0;
    }
    if (std::strcmp(argv[i], "--save") == 0) {
      if (++i == argc || !saveDir.isEmpty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
      }
      saveDir = DecodeFileName(argv[i]);
      if (!IsDirectory(saveDir)) {
        std::fprintf(stderr, "lumivane-probe: %s is not a folder\n%s",
                     Visible(QByteArrayView(argv[i])).constData(), kUsage);
        return 2;
      }
      continue;
    }
    files.append(DecodeFileName(argv[i]));
  }
  if (files.isEmpty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  LoadOptions options;
  options.adjustJpegOrientation = true;
  int status = 0;
  for (const QString& path : files) {
    const LoadedPicture picture = LoadPicture(path, options);
    if (!picture.ok()) status = 1;
    std::printf("%s\n", Describe(path, picture).constData());
    std::fflush(stdout);
    if (picture.ok() && !saveDir.isEmpty() && !Save(saveDir, path, picture.image)) status = 1;
  }
  return status;
}
