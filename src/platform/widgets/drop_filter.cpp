/*
 * Answer leaves the source test to Accepts, so a filter that was never set ignores every event.
 */
#include "platform/widgets/drop_filter.h"

#include <QDropEvent>

namespace lumivane::platform {

bool DropFilter::Answer(QDropEvent* event) const {
  if (!Accepts(event->source())) {
    event->ignore();
    return false;
  }
  event->acceptProposedAction();
  return true;
}

}  // namespace lumivane::platform
