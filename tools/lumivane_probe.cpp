// lumivane-probe FILE...: loads each file through the picture loader, as a
// slide show does (by extension, content detection, EXIF orientation), and
// prints one line per file:
//   path <TAB> W x H <TAB> FORMAT [<TAB> field=text]...
//   path <TAB> error: reason
// Exit status 1 when any file failed to load.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "platform/imageio/picture_loader.h"

namespace {

using lumivane::platform::LoadedPicture;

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
  QCoreApplication app(argc, argv);
  const QStringList files = app.arguments().mid(1);
  if (files.isEmpty()) {
    std::fprintf(stderr, "usage: lumivane-probe FILE...\n");
    return 2;
  }
  lumivane::platform::LoadOptions options;
  options.adjustJpegOrientation = true;
  int status = 0;
  for (const QString& path : files) {
    const LoadedPicture picture = lumivane::platform::LoadPicture(path, options);
    if (!picture.ok()) status = 1;
    std::printf("%s\n", Describe(path, picture).toUtf8().constData());
    std::fflush(stdout);
  }
  return status;
}
