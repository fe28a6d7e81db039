#pragma once

#include "core/json.h"
#include "core/result.h"

namespace lorvane {

// What a command body or a shell operation answers: one JSON value or one message for the
// page.
using Outcome = Result<Json>;

}  // namespace lorvane
