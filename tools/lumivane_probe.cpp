// lumivane-probe [--save DIR] FILE...: loads each file through the picture
// loader, as a slide show does (by extension, content detection, EXIF
// orientation), and prints one line per file:
//   path <TAB> W x H <TAB> FORMAT [<TAB> field=text]...
//   path <TAB> error: reason
// With --save, each decoded picture is also written to DIR/NAME.png, NAME
// being the file's own name with its extension. Exit status 1 when any file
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
    "  --save DIR  also write each decoded picture to DIR/NAME.png (NAME: the file's\n"
    "              own name with its extension; DIR must exist)\n"
    "Exit status: 0 all loaded, 1 a file failed to load or save, 2 wrong command line.\n";

// Writes the picture as DIR/NAME.png; false (said on stderr) when it cannot.
bool Save(const QString& dir, const QString& path, const QImage& image) {
  using namespace lumivane::platform;
  const QString target = dir + QLatin1Char('/') + path.section(QLatin1Char('/'), -1) + QStringLiteral(".png");
  QFile file;
  if (OpenFile(file, target, QIODevice::WriteOnly) && image.save(&file, "PNG") && file.flush()) return true;
  std::fprintf(stderr, "lumivane-probe: cannot write %s: %s\n", EncodeFileName(target).constData(),
               file.isOpen() ? "write failed" : std::strerror(errno));
  return false;
}

// Tabs and line ends inside a field would break the line format.
QString OneLine(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QString Describe(const QString& path, const LoadedPicture& p) {
  if (!p.ok()) return path + QStringLiteral("\terror: ") + OneLine(p.error);
  QString line = QStringLiteral("%1\t%2 x %3\t%4")
                     .arg(path)
                     .arg(p.image.width())
                     .arg(p.image.height())
                     .arg(lumivane::platform::FormatName(p.format));
  const auto& m = p.metadata;
  const std::pair<const char*, QString> fields[] = {
      {"iptc_caption", m.iptcCaption}, {"tiff_description", m.tiffDescription}, {"tga_id", m.tgaDescriptor},
      {"gif_comment", m.gifComment},   {"pnm_comment", m.pnmComment},           {"xp_title", m.exifXPTitle},
      {"warning", p.warning},
  };
  for (const auto& [name, value] : fields)
    if (!value.isEmpty()) line += QStringLiteral("\t%1=%2").arg(QLatin1String(name), OneLine(value));
  if (m.exifOrientation != 0) line += QStringLiteral("\torientation=%1").arg(m.exifOrientation);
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
        std::fprintf(stderr, "lumivane-probe: %s is not a folder\n%s", argv[i], kUsage);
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
    std::printf("%s\n", EncodeFileName(Describe(path, picture)).constData());
    std::fflush(stdout);
    if (picture.ok() && !saveDir.isEmpty() && !Save(saveDir, path, picture.image)) status = 1;
  }
  return status;
}
