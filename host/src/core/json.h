#pragma once

#include <nlohmann/json.hpp>

namespace lorvane {

// Records cross the channel with their keys in a fixed order, so every JSON value the host
// builds keeps insertion order.
using Json = nlohmann::ordered_json;

}  // namespace lorvane
