// GIF through giflib, record by record: the first frame becomes the picture
// and the first comment extension its caption, wherever it stands in the file.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

struct Reader {
  QByteArrayView data;
  qsizetype pos = 0;
};

int Read(GifFileType* gif, GifByteType* buffer, int length) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const qsizetype n = std::min<qsizetype>(length, r->data.size() - r->pos);
  if (n <= 0) return 0;
  std::memcpy(buffer, r->data.data() + r->pos, n);
  r->pos += n;
  return int(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    if (gif != nullptr) DGifCloseFile(gif, nullptr);
  }
};

// Pixels of the first frame into the canvas; transparent and uncovered
// pixels stay fully transparent, for the loader to fill with the background.
bool ReadFrame(GifFileType* gif, int transparent, QImage& canvas, QString& warning) {
  const GifImageDesc& d = gif->Image;
  const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
  QRgb palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
  if (map != nullptr && map->Colors != nullptr)
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
      palette[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
  if (transparent >= 0 && transparent < 256) palette[transparent] = 0;
  std::vector<GifPixelType> line(d.Width);
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  int rowsRead = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += d.Interlace ? kStep[pass] : 1) {
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
        if (rowsRead == 0) return false;
        warning = QStringLiteral("the file ends early; the rest of the picture is missing");
        return true;
      }
      ++rowsRead;
      const int cy = d.Top + y;
      if (cy < 0 || cy >= canvas.height()) continue;
      auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x;
        if (cx >= 0 && cx < canvas.width()) out[cx] = palette[line[x]];
      }
    }
  }
  return true;
}

}  // namespace

void DecodeGif(QByteArrayView data, const LoadOptions&, LoadedPicture& out) {
  Reader reader{data};
  int error = 0;
  GifCloser gif{DGifOpen(&reader, Read, &error)};
  if (gif.gif == nullptr) {
    out.error = QStringLiteral("not a GIF file: %1").arg(QString::fromLatin1(GifErrorString(error)));
    return;
  }
  int transparent = -1;
  bool haveFrame = false;
  bool haveComment = false;
  QImage canvas;
  // Records after the first frame are read only for the comment; a bound on
  // their number keeps a hostile file from spinning.
  for (int records = 0; records < 100000; ++records) {
    GifRecordType type;
    if (DGifGetRecordType(gif.gif, &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.gif, &code, &block) == GIF_ERROR) break;
      QByteArray comment;
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && !haveFrame)
        transparent = (block[1] & 1) ? block[4] : -1;
      while (block != nullptr) {
        if (code == COMMENT_EXT_FUNC_CODE && !haveComment)
          comment.append(reinterpret_cast<char*>(block + 1), block[0]);
        if (DGifGetExtensionNext(gif.gif, &block) == GIF_ERROR) block = nullptr;
      }
      if (code == COMMENT_EXT_FUNC_CODE && !haveComment) {
        out.metadata.gifComment = MetadataText(comment);
        haveComment = true;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.gif) == GIF_ERROR) break;
    if (haveFrame) {
      int codeSize = 0;
      GifByteType* block = nullptr;
      if (DGifGetCode(gif.gif, &codeSize, &block) == GIF_ERROR) break;
      while (block != nullptr)
        if (DGifGetCodeNext(gif.gif, &block) == GIF_ERROR) block = nullptr;
      if (haveComment) break;
      continue;
    }
    const GifImageDesc& d = gif.gif->Image;
    // A screen smaller than the frame (or of no size) is a broken header:
    // the frame's own extent is the picture then.
    int w = gif.gif->SWidth, h = gif.gif->SHeight;
    if (w < d.Left + d.Width || h < d.Top + d.Height) w = d.Width, h = d.Height;
    if (!CheckSize(w, h, out) || !CheckSize(d.Width, d.Height, out)) return;
    canvas = QImage(w, h, QImage::Format_ARGB32);
    if (canvas.isNull()) {
      out.error = QStringLiteral("out of memory");
      return;
    }
    canvas.fill(Qt::transparent);
    if (w == d.Width && h == d.Height) gif.gif->Image.Left = 0, gif.gif->Image.Top = 0;
    if (!ReadFrame(gif.gif, transparent, canvas, out.warning)) {
      out.error = QStringLiteral("the GIF picture data is damaged");
      return;
    }
    haveFrame = true;
    if (haveComment) break;
  }
  if (!haveFrame) {
    if (out.error.isEmpty()) out.error = QStringLiteral("the GIF file holds no picture");
    return;
  }
  out.image = canvas;
}

}  // namespace lumivane::platform::decoders
