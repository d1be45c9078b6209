#pragma once

#include <functional>
#include <utility>

class QDropEvent;
class QObject;

namespace lumivane::platform {

// The drag sources a view takes drops from. The view hands its drag enter,
// drag move and drop events to Answer; without a filter nothing is taken.
class DropFilter {
 public:
  using Accept = std::function<bool(const QObject* source)>;

  void Set(Accept accept) { accept_ = std::move(accept); }
  bool IsSet() const { return accept_ != nullptr; }
  bool Accepts(const QObject* source) const { return accept_ && accept_(source); }

  // Accepts the event's proposed action when the filter takes its source,
  // else ignores the event; true when accepted.
  bool Answer(QDropEvent* event) const;

 private:
  Accept accept_;
};

}  // namespace lumivane::platform
