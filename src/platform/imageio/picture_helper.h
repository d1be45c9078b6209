#pragma once

// The picture helper: a short-lived process of ours that decodes the formats
// whose libraries are older C code (WMF, EMF, JPEG XR), one process per
// picture, under limits. A crash, a hang or a blow-up in one file then costs
// that picture only, reported as an error like any unreadable file.

#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <functional>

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

// What a run of the helper came to, beside the picture or error it left.
struct HelperRun {
  enum class Outcome {
    kPicture,  // the helper's picture
    kFailed,   // the helper ran and gave no picture (a refusal, a crash, a time-out...)
    kNotRun,   // it could not be started, or handed the picture
  };
  Outcome outcome = Outcome::kNotRun;
  QSize askedFullSize;  // the own size the helper asked a scale for; empty when it did not ask
  double scale = 1;     // the scale it was given
};

// The scale a metafile of own size `full` is drawn at for `minimumScale`:
// what the rule gives, within (0, 1]; 1 when unset or not a usable number.
double HelperScale(QSize full, const std::function<double(QSize)>& minimumScale);

// Decodes `data` of `format` (Wmf, Emf or JpegXr) with the helper
// `executable` under `limits`: fills out.image (32-bit ARGB) and
// out.fullSize, or out.error. A metafile is drawn at
// minimumScale(its own size) (unset: its own size); the wait for the
// helper's question counts within the wall-clock limit, and a malformed
// question fails the picture.
HelperRun RunPictureHelper(const QString& executable, const HelperLimits& limits, QByteArrayView data,
                           PictureFormat format, const std::function<double(QSize)>& minimumScale,
                           LoadedPicture& out);

// The same for the open regular file `file`, from its start to the size it
// has now: its bytes are copied to the helper by the kernel and never pass
// through this process.
HelperRun RunPictureHelperOnFile(const QString& executable, const HelperLimits& limits, int file,
                                 PictureFormat format, const std::function<double(QSize)>& minimumScale,
                                 LoadedPicture& out);

// Reads a helper's reply (see helper_protocol.h) held whole in memory: fills
// out.image and out.fullSize (sharing the reply's bytes, writable when no one else holds
// them, so the loader blends them in place) and out.warning, or out.error
// with the helper's own words. False when the bytes are not one complete,
// consistent reply.
bool ParseHelperReply(QByteArray reply, LoadedPicture& out);

}  // namespace lumivane::platform
