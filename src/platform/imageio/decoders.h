#pragma once

// The loader's decoders, one per format. Each fills the picture's image (any
// QImage format, flattened to opaque 32-bit RGB by the loader), its full
// size when it decodes reduced, its metadata, and error or warning texts.
// None of them throws, and each refuses a picture above kMaxPicturePixels
// before allocating it.

#include <QByteArrayView>

#include "platform/imageio/picture_loader.h"

namespace lumivane::platform::decoders {

void DecodeJpeg(QByteArrayView data, const LoadOptions& options, LoadedPicture& out);
void DecodeGif(QByteArrayView data, const LoadOptions& options, LoadedPicture& out);
void DecodeTiff(QByteArrayView data, const LoadOptions& options, LoadedPicture& out);
void DecodeFax(QByteArrayView data, bool normalResolution, LoadedPicture& out);
void DecodePcx(QByteArrayView data, LoadedPicture& out);
void DecodeTga(QByteArrayView data, LoadedPicture& out);
void DecodePnm(QByteArrayView data, LoadedPicture& out);
void DecodeJpeg2000(QByteArrayView data, LoadedPicture& out);
void DecodeWebP(QByteArrayView data, LoadedPicture& out);
void DecodeHeif(QByteArrayView data, LoadedPicture& out);
void DecodeDds(QByteArrayView data, LoadedPicture& out);
// BMP and DIB: bit-field pictures of 16 and 32 bits by our own code, the
// rest through Qt's reader.
void DecodeBmp(QByteArrayView data, LoadedPicture& out);
// PNG, BMP and ICO through Qt's readers; qtFormat names the reader.
void DecodeWithQt(QByteArrayView data, const char* qtFormat, LoadedPicture& out);

// Shared helpers.

// False (with out.error set) when width x height is not a picture we hand out.
bool CheckSize(qint64 width, qint64 height, LoadedPicture& out);

// False (with out.error set) when `available` bytes cannot hold even an
// eighth of a picture whose whole data needs at least `minimumWhole` bytes:
// such a file is broken, and decoding it would only paint a large empty area.
bool EnoughData(qint64 available, qint64 minimumWhole, LoadedPicture& out);

// The open file `fd` read into memory from its start to its end, which a
// file cut short meanwhile reaches early; sets `error` when it holds
// nothing, more than `limit` bytes, or cannot be read.
QByteArray ReadWholeFile(int fd, qint64 limit, QString& error);

// For a picture whose data ended at `fromRow`: those rows become
// transparent (so they show the background) and a warning says why.
void MarkMissingRows(LoadedPicture& out, int fromRow);

// The picture stored under `orientation` (1..8 as TIFF and EXIF number them:
// 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top
// to bottom, 5 transposed, 6 to be turned a quarter clockwise, 7
// transverse, 8 to be turned a quarter anticlockwise) made upright; any
// other value leaves it as stored.
QImage Upright(QImage image, int orientation);
// Whether that orientation swaps the stored width and height.
bool SwapsSides(int orientation);

// Text of unknown encoding: UTF-8 when valid, else Windows-1252; cut at the
// first NUL and trimmed of blanks at both ends.
QString MetadataText(QByteArrayView bytes);

// EXIF fields from a TIFF-structured block (the payload of a JPEG APP1
// "Exif" segment, or a whole TIFF file).
void ReadExif(QByteArrayView tiffStructure, PictureMetadata& meta);
// The IPTC caption from Photoshop image resources (JPEG APP13 payloads
// after their "Photoshop 3.0" header, joined).
void ReadIptcFromPhotoshop(QByteArrayView resources, PictureMetadata& meta);

}  // namespace lumivane::platform::decoders
