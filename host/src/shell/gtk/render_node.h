#pragma once

namespace lorvane::gtk {

enum class GpuAccess { RenderNode, None };

// Whether this process can open a GPU render node (/dev/dri/renderD*). Without one, the web
// view's accelerated compositing runs on an emulated GPU, which paints each frame several
// times slower than drawing on the processor directly. Any thread.
GpuAccess gpuAccess();

}  // namespace lorvane::gtk
