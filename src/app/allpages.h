#pragma once

namespace mrv {

// Registers the pages of every page library in the page registry, so that
// their tree rows open them. Both programs call it once at start-up: the
// libraries are static, and a linker drops an object file that only a
// self-registering static object would have kept. A page library joins with
// mrv_add_page_library(<target> <function>) in its CMakeLists.txt, where
// <function> is its `void mrv::<function>()`. Calling it again changes nothing.
void registerAllPages();

} // namespace mrv
