#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lorvane {

// The files and folders later starts of the program handed to this window. The page hears of
// them through an event, and an event sent before it listens is lost: a start handed over
// while the page still loads would vanish. So they are held until the page has said that it
// listens (it asks for its launch file only once its listener is in place), then delivered in
// the order they came. Main thread only.
class HandOvers {
 public:
  using Deliver = std::function<void(const std::vector<std::string>& paths)>;
  explicit HandOvers(Deliver deliver) : deliver_(std::move(deliver)) {}

  // Delivers at once once the page listens; holds the paths before.
  void offer(std::vector<std::string> paths) {
    if (paths.empty()) return;
    if (listening_) {
      deliver_(paths);
    } else {
      held_.push_back(std::move(paths));
    }
  }

  // The page listens from now on: what was held goes to it first.
  void pageListens() {
    listening_ = true;
    std::vector<std::vector<std::string>> held = std::move(held_);
    held_.clear();
    for (const auto& paths : held) deliver_(paths);
  }

  // A new page is loading and listens to nothing yet.
  void pageLoading() { listening_ = false; }

 private:
  Deliver deliver_;
  bool listening_ = false;
  std::vector<std::vector<std::string>> held_;
};

}  // namespace lorvane
