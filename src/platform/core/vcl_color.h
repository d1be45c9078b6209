#pragma once

#include <QColor>

namespace lumivane::platform {

// Colours as the settings store them: 0x00BBGGRR (low byte red).
inline QColor ToQColor(int vcl) { return QColor(vcl & 0xFF, (vcl >> 8) & 0xFF, (vcl >> 16) & 0xFF); }
inline int FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace lumivane::platform
