/*
 * Runs the updater service against a loopback HTTP server, from the version check through download
 * to install and close. A test puts a version and signature in the manifest with offer(), asks
 * check() for a handle and passes that handle to the later calls. The server reads the manifest
 * and package body from the fixture at each request, so a test changes them between calls.
 * Outcomes are awaited through a promise, while progress is collected as events.
 */
#include "shell/update/updater_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "shell/update/loopback_server.h"
#include "shell/update/signing.h"
#include "shell/update/update_messages.h"

namespace lorvane::update {
namespace {

using testing::HttpReply;
using testing::LoopbackServer;
using testing::TestKey;

// Keeps the payloads of download events and drops other events. The lock is there because emit can
// be called from a thread of the service while the test waits.
struct RecordingEvents : EventEmitter {
  std::mutex mutex;
  std::vector<Json> payloads;
  void emit(std::string_view event, Json payload) override {
    std::lock_guard lock(mutex);
    if (event == "updater-download") payloads.push_back(std::move(payload));
  }
};

// The service with its answers delivered on its own threads and waited for here.
struct Fixture {
  TestKey key = TestKey::make();
  std::string manifest;
  std::string package = std::string(200000, 'd');
  // What the server sends, kept apart from `package`, which is what gets signed, so that a test
  // can serve altered bytes.
  std::string packageBody = package;
  LoopbackServer server{[this](const std::string& path) {
    HttpReply reply;
    reply.body = path == "/manifest.json" ? manifest : packageBody;
    return reply;
  }};
  RecordingEvents events;
  // Declared last because settings() reads the key and the server's URL while the service is being
  // built. It is also destroyed first, while the events and the server it uses still exist. The
  // lambda runs a task at once on the thread that hands it over, so no main loop is needed.
  UpdaterService service{settings(), events, {[](std::function<void()> task) { task(); }, {}}};

  UpdateSettings settings() {
    UpdateSettings s;
    s.endpoint = server.url("/manifest.json");
    s.publicKey = key.publicKeySetting();
    s.currentVersion = "0.1.11";
    s.platform = "linux-x86_64";
    s.manifestLimits.maxBytes = 65536;
    s.manifestLimits.allowPlainHttp = true;
    s.packageLimits.maxBytes = 1 << 20;
    s.packageLimits.allowPlainHttp = true;
    return s;
  }

  // Must come before check(), as the manifest starts out empty. The signature goes in unexamined,
  // malformed or not.
  void offer(const std::string& version, const std::string& signature) {
    manifest = Json{{"version", version},
                    {"notes", "n"},
                    {"platforms",
                     {{"linux-x86_64", {{"url", server.url("/p.deb")}, {"signature", signature}}}}}}
                   .dump();
  }

  template <typename Start>
  Outcome wait(Start start) {
    // The callback must run exactly once: without it get() blocks forever, and a second set_value
    // would throw. The promise lives on this stack frame, which get() holds open until the outcome
    // arrives.
    std::promise<Outcome> promise;
    start([&promise](Outcome outcome) { promise.set_value(std::move(outcome)); });
    return promise.get_future().get();
  }
  Outcome check() {
    return wait([this](Updater::Done done) { service.check(std::move(done)); });
  }
  Outcome download(std::uint64_t handle) {
    return wait([&](Updater::Done done) { service.download(handle, std::move(done)); });
  }
};

TEST(UpdaterService, OffersOnlyNewerVersions) {
  Fixture f;
  // An equal or older version is a successful check with a null value, not an error; "v0.1.11"
  // counts as equal to the current 0.1.11.
  for (const char* version : {"0.1.11", "0.1.10", "v0.1.11"}) {
    f.offer(version, f.key.sign(f.package));
    const Outcome outcome = f.check();
    ASSERT_TRUE(outcome.ok()) << version << ": " << outcome.error();
    EXPECT_TRUE(outcome.value().is_null()) << version;
  }
  f.offer("0.2.0", f.key.sign(f.package));
  const Outcome offered = f.check();
  ASSERT_TRUE(offered.ok()) << offered.error();
  EXPECT_EQ(offered.value()["version"], "0.2.0");
  EXPECT_EQ(offered.value()["notes"], "n");
  EXPECT_TRUE(offered.value()["handle"].is_number_unsigned());
}

TEST(UpdaterService, DownloadsAndVerifiesOrRefusesThePackage) {
  Fixture f;
  const TestKey stranger = TestKey::make();
  struct Case {
    const char* name;
    std::string signature;
    std::string body;
    std::string expected;
  };
  // The tampered body drops the first byte and adds one at the end, so it stays 200000 bytes long
  // and differs only in content.
  const Case cases[] = {
      {"good", f.key.sign(f.package), f.package, ""},
      {"tampered", f.key.sign(f.package), f.package.substr(1) + "x",
       std::string(kSignatureMismatch)},
      {"another key", stranger.sign(f.package), f.package, std::string(kSignatureOtherKey)},
      {"malformed signature", "bm90IGEgc2lnbmF0dXJl", f.package, std::string(kSignatureMalformed)},
  };
  for (const Case& c : cases) {
    f.offer("0.2.0", c.signature);
    f.packageBody = c.body;
    const Outcome checked = f.check();
    // The check succeeds even for a malformed signature; the refusal comes from the download.
    ASSERT_TRUE(checked.ok()) << c.name << ": " << checked.error();
    const auto handle = checked.value()["handle"].get<std::uint64_t>();
    // Events of the previous case would otherwise be added to this case's byte count.
    f.events.payloads.clear();
    const Outcome downloaded = f.download(handle);
    EXPECT_EQ(downloaded.ok() ? "" : downloaded.error(), c.expected) << c.name;
    std::uint64_t received = 0;
    for (const Json& event : f.events.payloads) {
      EXPECT_EQ(event["handle"], handle);
      if (event["event"] == "progress") received += event["chunkLength"].get<std::uint64_t>();
    }
    // The chunk lengths add up to the whole body for refused packages too, and "finished" is still
    // the last event: it marks the end of the transfer, not acceptance.
    EXPECT_EQ(received, c.body.size()) << c.name;
    // Also keeps front() and back() below from being called on an empty list.
    ASSERT_GE(f.events.payloads.size(), 2u) << c.name;
    EXPECT_EQ(f.events.payloads.front()["event"], "started");
    EXPECT_EQ(f.events.payloads.front()["contentLength"], c.body.size());
    EXPECT_EQ(f.events.payloads.back()["event"], "finished");
    // A refused package cannot be installed; the answer comes before anything is touched.
    if (!c.expected.empty()) {
      const Outcome installed =
          f.wait([&](Updater::Done done) { f.service.install(handle, std::move(done)); });
      EXPECT_EQ(installed.ok() ? "" : installed.error(), kNotDownloaded) << c.name;
    }
    // Closing comes after the install attempt, since a closed handle is unknown and would give a
    // different error.
    f.service.close(handle);
    const Outcome closed = f.download(handle);
    EXPECT_EQ(closed.ok() ? "" : closed.error(), kUnknownHandle) << c.name;
  }
}

}  // namespace
}  // namespace lorvane::update
