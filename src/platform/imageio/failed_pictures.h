#pragma once

// The files the picture helper failed on (a refusal, a crash, a time-out,
// too much memory...), remembered for the rest of the run, so that a show
// does not pay for one again on every pass, in any view, while the file is
// unchanged. Bounded: the oldest is forgotten first. Safe from any thread.

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "platform/imageio/file_identity.h"
#include "platform/imageio/picture_formats.h"
#include "platform/imageio/picture_helper.h"

namespace lumivane::platform {

inline constexpr int kRememberedFailures = 256;

// The error the helper gave for this file in this format, when a decode at
// the scale `minimumScale` asks for would meet it again: a metafile that
// failed at one scale is tried again at a smaller one.
std::optional<QString> RememberedFailure(const FileIdentity& file, PictureFormat format,
                                         const std::function<double(QSize)>& minimumScale);

// Remembers that `run` of the helper on `file` ended in `error`.
void RememberFailure(const FileIdentity& file, PictureFormat format, const HelperRun& run,
                     const QString& error);

}  // namespace lumivane::platform
