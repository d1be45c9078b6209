#pragma once

// The picture helper: a short-lived process of ours that decodes the formats
// whose libraries are older C code (WMF, EMF, JPEG XR), one process per
// picture, under limits. A crash, a hang or a blow-up in one file then costs
// that picture only, reported as an error like any unreadable file.

#include <QByteArrayView>
#include <QString>

#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {

// Generous enough for the largest pictures the loader takes (a 48 Mpx
// lossless JPEG XR takes about 5 s of processor time here, a 64 Mpx
// metafile about 2 s and 1 GB), short enough that a file which loops costs
// a show seconds, not the show.
struct HelperLimits {
  int cpuSeconds = 12;                      // processor time before the helper is stopped
  qint64 memoryBytes = qint64(2048) << 20;  // address space
  int wallMilliseconds = 16000;             // time before it is killed, whatever it does
};

// The helper executable: beside the running program, else, for the build
// tree's tests, tools and benchmarks (which link build_tree_picture_helper.cpp),
// the build tree's own. Empty when there is none: an installed or copied
// program looks nowhere but beside itself.
QString PictureHelperPath();

// Decodes `data` of `format` (Wmf, Emf or JpegXr) with the helper
// `executable` under `limits`: fills out.image (32-bit ARGB) or out.error.
void RunPictureHelper(const QString& executable, const HelperLimits& limits, QByteArrayView data,
                      PictureFormat format, LoadedPicture& out);

// Reads a helper's reply (see helper_protocol.h) held whole in memory: fills
// out.image (sharing the reply's bytes, writable when no one else holds
// them, so the loader blends them in place) and out.warning, or out.error
// with the helper's own words. False when the bytes are not one complete,
// consistent reply.
bool ParseHelperReply(QByteArray reply, LoadedPicture& out);

}  // namespace lumivane::platform
