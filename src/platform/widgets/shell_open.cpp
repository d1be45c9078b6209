/*
 * Opens a URL through Qt's desktop services, unless a handler has been set, in which case the
 * handler takes the URL instead.
 */
#include "platform/widgets/shell_open.h"

#include <QDesktopServices>

namespace lumivane::platform {
namespace {
std::function<void(const QUrl&)>& Handler() {
  // A function-local static, built on first use, that both functions share; an empty function
  // means no handler.
  static std::function<void(const QUrl&)> handler;
  return handler;
}
}  // namespace

void ShellOpen(const QUrl& url) {
  if (Handler()) {
    Handler()(url);
    return;
  }
  QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(std::function<void(const QUrl&)> handler) { Handler() = std::move(handler); }

}  // namespace lumivane::platform
