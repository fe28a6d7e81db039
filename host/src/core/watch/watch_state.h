#pragma once

namespace lorvane {

// The current workspace notifier, or nothing. Constructible empty; the shell keeps one for
// the life of the process.
class WorkspaceWatchState {};

// The current document notifier, or nothing.
class DocumentWatchState {};

}  // namespace lorvane
