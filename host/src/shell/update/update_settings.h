#pragma once

#include <string>

#include "shell/update/http_fetch.h"

namespace lorvane::update {

// The updater's settings, built into the program.
struct UpdateSettings {
  std::string endpoint;
  // The base64 of the minisign public-key file whose key signs every package.
  std::string publicKey;
  std::string currentVersion;
  std::string platform;
  TransferLimits manifestLimits;
  TransferLimits packageLimits;
};

// The built-in settings. A build with the test switches, run under the automation switch,
// takes the endpoint, key and stall time from LORVANE_TEST_UPDATE_ENDPOINT,
// LORVANE_TEST_UPDATE_PUBKEY and LORVANE_TEST_UPDATE_STALL_SECONDS, and then allows plain
// http; nothing a document or the page can reach changes them.
UpdateSettings updateSettings();

}  // namespace lorvane::update
