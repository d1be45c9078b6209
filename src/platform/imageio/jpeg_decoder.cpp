// JPEG through libjpeg-turbo, with DCT scaling: a picture larger than the
// caller needs is decoded at the smallest M/8 scale that still covers it,
// which skips most of the inverse transform and the memory of a full decode.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/imageio/decoders.h"
#include "platform/imageio/jpeg_lib.h"

namespace lumivane::platform::decoders {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char firstWarning[JMSG_LENGTH_MAX];
  char error[JMSG_LENGTH_MAX];
};

// Formats the message into `error` and jumps back to the setjmp in Run, so control never returns
// to libjpeg after a fatal error.
void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->error);
  std::longjmp(err->jump, 1);
}

// Negative levels are warnings. Only the first one is formatted, but all are counted, so Run can
// report one; trace messages are dropped.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0) {
    if (err->pub.num_warnings == 0) (*cinfo->err->format_message)(cinfo, err->firstWarning);
    ++err->pub.num_warnings;
  }
}

// A memory source that remembers when the data ran out, so a file cut short
// is noticed and its missing rows are not decoded from padding.
struct Source {
  jpeg_source_mgr pub;
  bool ended;
};

// Feeding an end-of-image marker once the data runs out makes the decoder stop as if the file had
// closed properly.
const JOCTET kFakeEoi[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
// Called only when the buffer is exhausted, because Run hands over the whole file at once. The
// fake marker is returned with TRUE so the decoder never suspends.
boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  src->ended = true;
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->pub.next_input_byte = kFakeEoi;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}
// A skip past the end refills with the two fake bytes and subtracts them on each pass, until what
// is left fits in the buffer.
void SkipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<Source*>(cinfo->src);
  while (count > 0) {
    if (count <= static_cast<long>(src->pub.bytes_in_buffer)) {
      src->pub.next_input_byte += count;
      src->pub.bytes_in_buffer -= count;
      return;
    }
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInput(cinfo);
  }
}
void TermSource(j_decompress_ptr) {}

// Chooses M for a scale of M/8: the smallest that reaches `need` and keeps
// the picture within the pixel limit; 0 when even 1/8 is too large.
int ChooseScale(JDIMENSION width, JDIMENSION height, double need) {
  // Rounds up per side as libjpeg does: width 1000 at m = 3 gives (3000 + 7) / 8 = 375.
  auto pixels = [&](int m) {
    return qint64((width * qint64(m) + 7) / 8) * qint64((height * qint64(m) + 7) / 8);
  };
  int m = 8;
  // The smallest M whose M/8 reaches `need`; the epsilon absorbs rounding. For example, need 0.3
  // gives 3 (0.375), while need 1 or more leaves 8.
  for (int candidate = 1; candidate <= 8; ++candidate)
    if (candidate / 8.0 >= need - 1e-9) {
      m = candidate;
      break;
    }
  while (m > 0 && pixels(m) > kMaxPicturePixels) --m;
  return m;
}

// Files with an Adobe marker store inverted values, which are used as they are; others are
// inverted first. Zero ink (0,0,0,0 uninverted) gives white. Bytes are written in the order the
// BGRA path uses.
void CmykRowToRgb32(const JSAMPLE* cmyk, uchar* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, out += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[0] = static_cast<uchar>(y * k / 255);
    out[1] = static_cast<uchar>(m * k / 255);
    out[2] = static_cast<uchar>(c * k / 255);
    out[3] = 255;
  }
}

// Lives in the caller, so its strings and byte arrays are not skipped over by the longjmp in Run.
struct Job {
  QByteArrayView data;
  const LoadOptions* options;
  LoadedPicture* out;
  QByteArray exif;
  QByteArray photoshop;
  std::string error;
  std::string warning;
  bool truncated = false;
};

// Reads the EXIF and Photoshop blocks the decoder kept from the header.
void CollectMarkers(j_decompress_ptr cinfo, Job& job) {
  // Only the first EXIF block is kept; Photoshop blocks are appended in file order.
  for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next) {
    const auto* d = reinterpret_cast<const char*>(m->data);
    if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(d, "Exif\0\0", 6) == 0 &&
        job.exif.isEmpty())
      job.exif = QByteArray(d + 6, m->data_length - 6);
    else if (m->marker == JPEG_APP0 + 13 && m->data_length > 14 && std::memcmp(d, "Photoshop 3.0\0", 14) == 0)
      job.photoshop.append(d + 14, m->data_length - 14);
  }
}

// Only trivially destructible locals here: the error path longjmps into it.
bool Run(Job& job) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  Source src;
  // Leaves both message buffers empty and the warning count at zero before libjpeg can touch them.
  std::memset(&err, 0, sizeof err);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  if (setjmp(err.jump)) {
    job.error = err.error;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Progressive pictures keep every coefficient in memory: cap it, so a
  // forged header fails instead of taking gigabytes.
  cinfo.mem->max_memory_to_use = 320L * 1024 * 1024;
  src.pub.init_source = InitSource;
  src.pub.fill_input_buffer = FillInput;
  src.pub.skip_input_data = SkipInput;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = TermSource;
  src.pub.next_input_byte = reinterpret_cast<const JOCTET*>(job.data.data());
  src.pub.bytes_in_buffer = job.data.size();
  src.ended = false;
  cinfo.src = &src.pub;
  // 0xFFFF keeps a whole segment, so saved blocks are never cut.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 13, 0xFFFF);
  // If the source ended during the header, the header was completed only by the fake marker.
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || src.ended) {
    job.error = "the file ends inside the JPEG header";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  CollectMarkers(&cinfo, job);
  PictureMetadata& meta = job.out->metadata;
  ReadExif(job.exif, meta);
  ReadIptcFromPhotoshop(job.photoshop, meta);

  // `full` is the size as shown after the EXIF turn, so the caller's scale rule sees it that way.
  // ChooseScale takes the stored sides, because DCT scaling happens before turning.
  const bool turn = job.options->adjustJpegOrientation && SwapsSides(meta.exifOrientation);
  const QSize full =
      turn ? QSize(cinfo.image_height, cinfo.image_width) : QSize(cinfo.image_width, cinfo.image_height);
  const double need = job.options->minimumScale ? job.options->minimumScale(full) : 1.0;
  const int m = ChooseScale(cinfo.image_width, cinfo.image_height, need);
  if (m == 0) {
    job.error = "picture too large";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.scale_num = m;
  cinfo.scale_denom = 8;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  // fullSize stays unscaled; the image holds the M/8 output.
  job.out->fullSize = full;
  job.out->image = QImage(cinfo.output_width, cinfo.output_height, QImage::Format_RGB32);
  QImage& image = job.out->image;
  if (image.isNull()) {
    job.error = "out of memory";
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  JSAMPLE* cmykRow = nullptr;
  if (cmyk)
    cmykRow = static_cast<JSAMPLE*>(
        (*cinfo.mem->alloc_small)(j_common_ptr(&cinfo), JPOOL_IMAGE, size_t(cinfo.output_width) * 4));
  // Stops once the source has ended, so later rows are not decoded from the fake marker.
  while (cinfo.output_scanline < cinfo.output_height && !src.ended) {
    const JDIMENSION y = cinfo.output_scanline;
    JSAMPROW row = cmyk ? cmykRow : image.scanLine(int(y));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    if (cmyk) CmykRowToRgb32(cmykRow, image.scanLine(int(y)), cinfo.output_width, cinfo.saw_Adobe_marker);
  }
  const JDIMENSION rows = cinfo.output_scanline;
  if (rows < cinfo.output_height) {
    job.truncated = true;
    // Example: with 800 output rows, fewer than 100 decoded fails; progressive files are exempt
    // from this.
    if (rows < cinfo.output_height / 8 && !cinfo.progressive_mode) {
      job.error = "the file holds only a small part of the picture";
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    // The rows the file no longer holds take the background colour.
    const QRgb fill = job.options->background.rgb();
    for (JDIMENSION y = rows; y < cinfo.output_height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
      std::fill(line, line + cinfo.output_width, fill);
    }
    // Aborts rather than finishing, since finishing expects every row to have been read.
    jpeg_abort_decompress(&cinfo);
  } else {
    jpeg_finish_decompress(&cinfo);
  }
  // Only the first libjpeg warning is passed on; DecodeJpeg shows it only when the file was not
  // cut short.
  if (err.pub.num_warnings > 0) job.warning = err.firstWarning;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

void DecodeJpeg(QByteArrayView data, const LoadOptions& options, LoadedPicture& out) {
  Job job{data, &options, &out, {}, {}, {}, {}, false};
  if (!Run(job)) {
    out.image = QImage();
    out.error = QString::fromStdString(job.error);
    return;
  }
  if (job.truncated)
    out.warning = QStringLiteral("the file ends early; the rest of the picture is missing");
  else if (!job.warning.empty())
    out.warning = QString::fromStdString(job.warning);
  // The turn is applied to the already scaled image.
  if (options.adjustJpegOrientation) out.image = Upright(std::move(out.image), out.metadata.exifOrientation);
}

}  // namespace lumivane::platform::decoders
