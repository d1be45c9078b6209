// The drop filter's answer to drag and drop events.
#include "platform/widgets/drop_filter.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>

namespace lumivane::platform {
namespace {

TEST(DropFilter, TakesOnlyWhatTheFilterLetsThrough) {
  // A drag from outside the program has no source.
  const struct {
    const char* what;
    DropFilter::Accept accept;
    bool taken;
  } cases[] = {
      {"no filter", nullptr, false},
      {"refused", [](const QObject*) { return false; }, false},
      {"let through", [](const QObject* source) { return source == nullptr; }, true},
  };
  QMimeData mime;
  for (const auto& c : cases) {
    DropFilter filter;
    filter.Set(c.accept);
    EXPECT_EQ(filter.IsSet(), c.accept != nullptr) << c.what;
    EXPECT_EQ(filter.Accepts(nullptr), c.taken) << c.what;

    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(!c.taken);
    EXPECT_EQ(filter.Answer(&move), c.taken) << c.what;
    EXPECT_EQ(move.isAccepted(), c.taken) << c.what;

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::IgnoreAction);
    drop.setAccepted(!c.taken);
    EXPECT_EQ(filter.Answer(&drop), c.taken) << c.what;
    EXPECT_EQ(drop.isAccepted(), c.taken) << c.what;
    // A drop taken does what the drag proposed.
    if (c.taken) {
      EXPECT_EQ(drop.dropAction(), drop.proposedAction()) << c.what;
    }
  }
}

}  // namespace
}  // namespace lumivane::platform
