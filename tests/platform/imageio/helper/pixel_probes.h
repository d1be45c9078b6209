#pragma once

// The record-sequence tables of the metafile player tests: records played
// in order, and the pixels they must leave.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <ios>

namespace lumivane::platform::helper {

struct Probe {
  QPoint at;
  QRgb colour;
};

struct Sequence {
  const char* what;
  QList<QByteArray> records;
  QList<Probe> probes;
};

inline void ExpectProbes(const QImage& image, const Sequence& c) {
  for (const Probe& p : c.probes)
    EXPECT_EQ(image.pixel(p.at), p.colour)
        << c.what << " at " << p.at.x() << "," << p.at.y() << ": " << std::hex << image.pixel(p.at);
}

}  // namespace lumivane::platform::helper
