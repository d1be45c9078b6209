#pragma once

#include <QString>
#include <stdexcept>

namespace lumivane::platform::raster {

// The error the image pack and the transition engine raise, with its fixed
// English text ("Invalid Source", "Too large for random array", ...).
class EIEException : public std::runtime_error {
 public:
  explicit EIEException(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace lumivane::platform::raster
