// JPEG 2000 (JP2 files and bare code streams) through OpenJPEG.
#include <openjpeg.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

struct Stream {
  QByteArrayView data;
  OPJ_OFF_T pos = 0;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T size, void* user) {
  auto* s = static_cast<Stream*>(user);
  if (s->pos >= s->data.size()) return OPJ_SIZE_T(-1);
  const OPJ_SIZE_T n = std::min<OPJ_SIZE_T>(size, OPJ_SIZE_T(s->data.size() - s->pos));
  std::memcpy(buffer, s->data.data() + s->pos, n);
  s->pos += OPJ_OFF_T(n);
  return n;
}
OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<Stream*>(user);
  const OPJ_OFF_T to = std::clamp<OPJ_OFF_T>(s->pos + n, 0, s->data.size());
  const OPJ_OFF_T moved = to - s->pos;
  s->pos = to;
  return moved;
}
OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
  auto* s = static_cast<Stream*>(user);
  if (to < 0 || to > s->data.size()) return OPJ_FALSE;
  s->pos = to;
  return OPJ_TRUE;
}

void OnError(const char* message, void* user) {
  auto* text = static_cast<QString*>(user);
  if (text->isEmpty()) *text = QString::fromLocal8Bit(message).trimmed();
}
void Quiet(const char*, void*) {}

struct Resources {
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  ~Resources() {
    if (image != nullptr) opj_image_destroy(image);
    if (stream != nullptr) opj_stream_destroy(stream);
    if (codec != nullptr) opj_destroy_codec(codec);
  }
};

// One component sample scaled to 8 bits.
int Sample(const opj_image_comp_t& c, size_t at) {
  qint64 v = c.data[at];
  if (c.sgnd) v += qint64(1) << (c.prec - 1);
  if (c.prec > 8)
    v >>= c.prec - 8;
  else if (c.prec < 8)
    v = v * 255 / ((qint64(1) << c.prec) - 1);
  return int(std::clamp<qint64>(v, 0, 255));
}

// For each pixel of an axis of the grid of component `to`, the sample of
// component `from` that covers it on the reference grid (the nearest one
// where an image offset leaves `from` without a sample there).
std::vector<OPJ_UINT32> SampleIndex(OPJ_UINT32 size, OPJ_UINT32 toStart, OPJ_UINT32 toStep,
                                    OPJ_UINT32 fromStart, OPJ_UINT32 fromStep, OPJ_UINT32 fromSize) {
  std::vector<OPJ_UINT32> index(size);
  for (OPJ_UINT32 i = 0; i < size; ++i) {
    const quint64 at = (quint64(toStart) + i) * toStep / fromStep;
    index[i] = OPJ_UINT32(std::clamp<quint64>(at, fromStart, quint64(fromStart) + fromSize - 1) - fromStart);
  }
  return index;
}

uint32_t BigEndian(QByteArrayView d, qsizetype at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(d[at + i]);
  return v;
}

// Where the code stream starts: the file itself, or a JP2 file's "jp2c" box.
qsizetype CodestreamStart(QByteArrayView d, bool jp2) {
  if (!jp2) return 0;
  for (qsizetype at = 0; at + 8 <= d.size();) {
    quint64 length = BigEndian(d, at, 4);
    qsizetype header = 8;
    if (length == 1) {
      if (at + 16 > d.size()) return -1;
      length = quint64(BigEndian(d, at + 8, 4)) << 32 | BigEndian(d, at + 12, 4);
      header = 16;
    }
    if (d.sliced(at + 4, 4) == QByteArrayView("jp2c")) return at + header;
    if (length == 0 || length < quint64(header) || length > quint64(d.size() - at)) return -1;
    at += qsizetype(length);
  }
  return -1;
}

// How many samples a component subsampled by `step` has between reference
// grid positions `from` and `to`.
quint64 ComponentSpan(quint64 from, quint64 to, quint64 step) {
  return (to + step - 1) / step - (from + step - 1) / step;
}

// The size of the largest component: the picture shows at that size.
bool CheckComponentSize(quint64 x0, quint64 y0, quint64 x1, quint64 y1,
                        const std::vector<std::pair<quint64, quint64>>& steps, LoadedPicture& out) {
  quint64 width = 0, height = 0;
  for (const auto& [dx, dy] : steps) {
    if (dx == 0 || dy == 0) continue;
    const quint64 w = ComponentSpan(x0, x1, dx), h = ComponentSpan(y0, y1, dy);
    if (w * h > width * height) width = w, height = h;
  }
  if (width == 0) width = x1 - x0, height = y1 - y0;
  return CheckSize(qint64(width), qint64(height), out);
}

// The decoder sets up every tile while it reads the header (some 12 KB
// each), before it can be asked the picture's size: a few hundred bytes
// declaring a huge tile grid cost half a gigabyte. So the size and the tile
// count are read off the SIZ segment first. Streams without a readable SIZ
// are left to the decoder, which refuses them.
constexpr quint64 kMaxJpeg2000Tiles = 16384;

bool CheckDeclaredSize(QByteArrayView d, bool jp2, LoadedPicture& out) {
  const qsizetype at = CodestreamStart(d, jp2);
  if (at < 0 || at + 42 > d.size() || BigEndian(d, at, 4) != 0xFF4FFF51u) return true;
  const quint64 x1 = BigEndian(d, at + 8, 4), y1 = BigEndian(d, at + 12, 4);
  const quint64 x0 = BigEndian(d, at + 16, 4), y0 = BigEndian(d, at + 20, 4);
  const quint64 tw = BigEndian(d, at + 24, 4), th = BigEndian(d, at + 28, 4);
  const quint64 tx0 = BigEndian(d, at + 32, 4), ty0 = BigEndian(d, at + 36, 4);
  if (x0 >= x1 || y0 >= y1 || tw == 0 || th == 0 || tx0 > x0 || ty0 > y0) return true;
  // Each component's sampling steps follow its precision byte.
  std::vector<std::pair<quint64, quint64>> steps;
  const quint32 components = BigEndian(d, at + 40, 2);
  for (quint32 i = 0; i < components && at + 45 + 3 * qsizetype(i) <= d.size(); ++i)
    steps.emplace_back(uint8_t(d[at + 43 + 3 * i]), uint8_t(d[at + 44 + 3 * i]));
  if (!CheckComponentSize(x0, y0, x1, y1, steps, out)) return false;
  const quint64 tiles = ((x1 - tx0 + tw - 1) / tw) * ((y1 - ty0 + th - 1) / th);
  if (tiles > kMaxJpeg2000Tiles) {
    out.error = QStringLiteral("too many JPEG 2000 tiles (%1)").arg(tiles);
    return false;
  }
  return true;
}

}  // namespace

void DecodeJpeg2000(QByteArrayView data, LoadedPicture& out) {
  const bool jp2 = data.size() >= 12 && std::memcmp(data.data(), "\0\0\0\x0CjP  \r\n\x87\n", 12) == 0;
  if (!CheckDeclaredSize(data, jp2, out)) return;
  Stream source{data};
  Resources res;
  QString error;
  res.codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_set_error_handler(res.codec, OnError, &error);
  opj_set_warning_handler(res.codec, Quiet, nullptr);
  opj_set_info_handler(res.codec, Quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(res.codec, &params)) {
    out.error = QStringLiteral("cannot set up the JPEG 2000 decoder");
    return;
  }
  res.stream = opj_stream_create(1 << 16, OPJ_TRUE);
  opj_stream_set_user_data(res.stream, &source, nullptr);
  opj_stream_set_user_data_length(res.stream, OPJ_UINT64(data.size()));
  opj_stream_set_read_function(res.stream, Read);
  opj_stream_set_skip_function(res.stream, Skip);
  opj_stream_set_seek_function(res.stream, Seek);
  if (!opj_read_header(res.stream, res.codec, &res.image) || res.image == nullptr) {
    out.error = error.isEmpty() ? QStringLiteral("damaged JPEG 2000 header") : error;
    return;
  }
  if (res.image->numcomps == 0 || res.image->numcomps > 4) {
    out.error = QStringLiteral("unsupported JPEG 2000 picture with %1 components").arg(res.image->numcomps);
    return;
  }
  std::vector<std::pair<quint64, quint64>> steps;
  for (OPJ_UINT32 i = 0; i < res.image->numcomps; ++i) {
    const opj_image_comp_t& c = res.image->comps[i];
    if (c.prec == 0 || c.prec > 31) {
      out.error = QStringLiteral("unsupported JPEG 2000 sample precision");
      return;
    }
    steps.emplace_back(c.dx, c.dy);
  }
  if (!CheckComponentSize(res.image->x0, res.image->y0, res.image->x1, res.image->y1, steps, out)) return;
  if (!opj_decode(res.codec, res.stream, res.image) || !opj_end_decompress(res.codec, res.stream)) {
    out.error = error.isEmpty() ? QStringLiteral("damaged JPEG 2000 data") : error;
    return;
  }
  const opj_image_t& img = *res.image;
  for (OPJ_UINT32 i = 0; i < img.numcomps; ++i)
    if (img.comps[i].data == nullptr || img.comps[i].w == 0 || img.comps[i].h == 0) {
      out.error = QStringLiteral("the JPEG 2000 picture is incomplete");
      return;
    }
  // The picture shows at the size of its largest component: a picture whose
  // components are all subsampled alike shows at their size, not at the
  // reference grid's; smaller components are spread over that grid.
  OPJ_UINT32 largest = 0;
  for (OPJ_UINT32 i = 1; i < img.numcomps; ++i)
    if (quint64(img.comps[i].w) * img.comps[i].h > quint64(img.comps[largest].w) * img.comps[largest].h)
      largest = i;
  const opj_image_comp_t& grid = img.comps[largest];
  if (!CheckSize(grid.w, grid.h, out)) return;
  const int width = int(grid.w), height = int(grid.h);
  std::vector<OPJ_UINT32> columns[4], rows[4];
  for (OPJ_UINT32 i = 0; i < img.numcomps; ++i) {
    const opj_image_comp_t& c = img.comps[i];
    columns[i] = SampleIndex(grid.w, grid.x0, std::max<OPJ_UINT32>(grid.dx, 1), c.x0,
                             std::max<OPJ_UINT32>(c.dx, 1), c.w);
    rows[i] = SampleIndex(grid.h, grid.y0, std::max<OPJ_UINT32>(grid.dy, 1), c.y0,
                          std::max<OPJ_UINT32>(c.dy, 1), c.h);
  }
  const bool colour = img.numcomps >= 3;
  const bool alpha = img.numcomps == 4 || img.numcomps == 2;
  // Three components, the first full size and the others subsampled 4:2:0
  // or 4:2:2, are luma and chroma whatever the file says, as OpenJPEG's own
  // tool takes them.
  const bool chromaSubsampled = img.numcomps == 3 && img.comps[0].dx == 1 && img.comps[0].dy == 1 &&
                                img.comps[1].dx == 2 && img.comps[2].dx == 2 &&
                                img.comps[1].dy == img.comps[2].dy && img.comps[1].dy <= 2;
  const bool ycc = colour && (img.color_space == OPJ_CLRSPC_SYCC || chromaSubsampled);
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  auto sample = [&](OPJ_UINT32 i, int x, int y) {
    return Sample(img.comps[i], size_t(rows[i][y]) * img.comps[i].w + columns[i][x]);
  };
  for (int y = 0; y < height; ++y) {
    auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      int r = sample(0, x, y), g = r, b = r;
      if (colour) {
        g = sample(1, x, y);
        b = sample(2, x, y);
        if (ycc) {
          // OpenJPEG's own conversion, truncating, so both give the same pixels.
          const int yy = r, cb = g - 128, cr = b - 128;
          r = std::clamp(yy + int(1.402 * cr), 0, 255);
          g = std::clamp(yy - int(0.344 * cb + 0.714 * cr), 0, 255);
          b = std::clamp(yy + int(1.772 * cb), 0, 255);
        }
      }
      const int a = alpha ? sample(img.numcomps - 1, x, y) : 255;
      px[x] = qRgba(r, g, b, a);
    }
  }
  out.image = image;
}

}  // namespace lumivane::platform::decoders
