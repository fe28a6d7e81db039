/*
 * Replays scripted steps against a HandOvers and compares what its callback received. Paths
 * offered while the page is not listening are held; pageListens delivers them in order, and later
 * offers go straight through until pageLoading starts the holding again.
 */
#include "core/command/hand_overs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane {
namespace {

using Batches = std::vector<std::vector<std::string>>;

enum class Step { Offer, Listens, Loading };

struct Case {
  const char* name;
  // Paths count for Offer steps only; the other steps carry an empty list.
  std::vector<std::pair<Step, std::vector<std::string>>> steps;
  Batches delivered;
};

TEST(HandOvers, HoldsWhatComesBeforeThePageListensAndDeliversItInOrder) {
  const std::vector<Case> cases = {
      {"held until the page listens",
       {{Step::Offer, {"/a.md"}}, {Step::Offer, {"/b.md", "/notes"}}, {Step::Listens, {}}},
       {{"/a.md"}, {"/b.md", "/notes"}}},
      {"nothing held, nothing sent", {{Step::Offer, {"/a.md"}}}, {}},
      {"at once while listening",
       {{Step::Listens, {}}, {Step::Offer, {"/a.md"}}, {Step::Listens, {}}},
       {{"/a.md"}}},
      {"an empty hand-over is no event",
       {{Step::Offer, {}}, {Step::Listens, {}}, {Step::Offer, {}}},
       {}},
      {"a reloading page is held for again",
       {{Step::Listens, {}},
        {Step::Loading, {}},
        {Step::Offer, {"/a.md"}},
        {Step::Listens, {}},
        {Step::Offer, {"/b.md"}}},
       {{"/a.md"}, {"/b.md"}}},
  };
  for (const Case& c : cases) {
    Batches delivered;
    HandOvers handOvers([&](const std::vector<std::string>& paths) { delivered.push_back(paths); });
    for (const auto& [step, paths] : c.steps) {
      switch (step) {
        case Step::Offer:
          handOvers.offer(paths);
          break;
        case Step::Listens:
          handOvers.pageListens();
          break;
        case Step::Loading:
          handOvers.pageLoading();
          break;
      }
    }
    // Nested lists are compared, so two offers must arrive as two batches, not merged, and a
    // repeated Listens must not deliver a batch again.
    EXPECT_EQ(delivered, c.delivered) << c.name;
  }
}

}  // namespace
}  // namespace lorvane
