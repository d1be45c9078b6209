#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lumivane::platform {

// The picture formats the loader decodes.
enum class PictureFormat {
  Unknown,
  Jpeg,
  Png,
  Bmp,
  Gif,
  Tiff,
  Fax,  // raw CCITT group 3 data without a container
  Pcx,
  Ico,  // icons and cursors
  Tga,
  Pnm,
  Jpeg2000,
  WebP,
  Heif,  // also HEIF sequences, by their primary still picture
  Wmf,   // Windows metafile
  Emf,   // enhanced metafile
  JpegXr,
  Dds,  // DirectDraw surface
};

// The last format, for tables and fuzzers that enumerate them.
inline constexpr PictureFormat kLastPictureFormat = PictureFormat::Dds;

// Short upper-case name of a format ("JPEG", "PNG"...).
QString FormatName(PictureFormat format);

// The format the file name's extension stands for, case-insensitively;
// Unknown when the extension is not one the loader decodes.
PictureFormat FormatFromFileName(const QString& fileName);

// True exactly when the loader decodes files with this name's extension, so a
// folder scan never takes a file the loader would refuse by its name.
bool IsKnownFormat(const QString& fileName);

// Every extension IsKnownFormat accepts, in lower case without the dot.
QStringList KnownExtensions();

// What the first bytes of a file say about its format. Strong signatures
// (JPEG, PNG, GIF, BMP, TIFF, WebP, HEIF, JPEG 2000, placeable WMF, EMF,
// JPEG XR, DDS) identify a file beyond doubt; weak ones (PNM, PCX, ICO, a WMF
// without its placeable header) only make a format plausible.
struct DetectedFormat {
  PictureFormat format = PictureFormat::Unknown;
  bool strong = false;
};
DetectedFormat DetectFormat(QByteArrayView head);

}  // namespace lumivane::platform
