// Windows metafiles through libwmf's SVG writer. libwmf reads the
// placeable header's bounding box and units (or scans the records of a
// file without one) to give the size at 96 dots per inch.
#include <optional>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/helper_decoders.h"

namespace lumivane::platform::helper {
namespace {

// The placeable header's bounding box in points, libwmf's device units. Its
// own scan pads the drawing by a fraction of a point, which would shift and
// blur every edge.
std::optional<QRectF> PlaceableBox(QByteArrayView data) {
  decoders::ByteReader r(data);
  const uint32_t key = r.U32();
  r.Skip(2);
  auto coordinate = [&r] { return int(r.U16() ^ 0x8000) - 0x8000; };  // signed 16 bits
  const int xa = coordinate(), ya = coordinate(), xb = coordinate(), yb = coordinate();
  const int inch = r.U16();
  if (r.Overrun() || key != 0x9AC6CDD7 || inch == 0 || xa == xb || ya == yb) return std::nullopt;
  const double toPoints = 72.0 / inch;
  return QRectF(QPointF(std::min(xa, xb), std::min(ya, yb)) * toPoints,
                QPointF(std::max(xa, xb), std::max(ya, yb)) * toPoints);
}

}  // namespace
}  // namespace lumivane::platform::helper

// libwmf's headers define short macros that clash with Qt's: they come last.
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace lumivane::platform::helper {
namespace {

class Api {
 public:
  Api() {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api_, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None)
      api_ = nullptr;
  }
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;
  ~Api() {
    if (api_ != nullptr) wmf_api_destroy(api_);
  }
  wmfAPI* get() const { return api_; }

 private:
  wmfAPI* api_ = nullptr;
};

QString Reason(wmf_error_t e) {
  switch (e) {
    case wmf_E_InsMem:
      return QStringLiteral("out of memory");
    case wmf_E_BadFile:
    case wmf_E_BadFormat:
      return QStringLiteral("not a WMF file");
    case wmf_E_EOF:
      return QStringLiteral("the WMF file ends early");
    default:
      return QStringLiteral("damaged WMF file");
  }
}

}  // namespace

Decoded RenderWmf(QByteArrayView data) {
  Decoded d;
  Api api;
  if (api.get() == nullptr) {
    d.error = QStringLiteral("libwmf cannot start (are its fonts installed?)");
    return d;
  }
  // libwmf reads through a non-const pointer.
  std::vector<unsigned char> bytes(data.begin(), data.end());
  wmfD_Rect box{};
  unsigned int width = 0, height = 0;
  wmf_error_t e = wmf_mem_open(api.get(), bytes.data(), long(bytes.size()));
  if (e == wmf_E_None) e = wmf_scan(api.get(), 0, &box);
  if (e == wmf_E_None) e = wmf_display_size(api.get(), &width, &height, 96, 96);
  if (e != wmf_E_None) {
    d.error = Reason(e);
    return d;
  }
  const QSize size = FitPictureLimit(width, height);
  if (size.isEmpty()) {
    d.error = QStringLiteral("the WMF file declares no size");
    return d;
  }
  wmf_svg_t* svg = WMF_SVG_GetData(api.get());
  svg->out = wmf_stream_create(api.get(), nullptr);
  if (const auto placeable = PlaceableBox(data)) {
    box.TL.x = float(placeable->left()), box.TL.y = float(placeable->top());
    box.BR.x = float(placeable->right()), box.BR.y = float(placeable->bottom());
  }
  svg->bbox = box;
  svg->width = unsigned(size.width());
  svg->height = unsigned(size.height());
  svg->flags |= WMF_SVG_INLINE_IMAGES;
  e = svg->out != nullptr ? wmf_play(api.get(), 0, &box) : wmf_E_InsMem;
  char* text = nullptr;
  unsigned long length = 0;
  if (svg->out != nullptr) wmf_stream_destroy(api.get(), svg->out, &text, &length);
  if (e != wmf_E_None || text == nullptr) {
    d.error = Reason(e);
    return d;
  }
  // The text belongs to libwmf, which frees it with the API.
  const QByteArray document(text, qsizetype(length));
  return RenderSvg(document, QRectF(0, 0, size.width(), size.height()), size);
}

}  // namespace lumivane::platform::helper
