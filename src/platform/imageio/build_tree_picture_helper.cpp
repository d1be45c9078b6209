// Linked into the build tree's tests, tools and benchmarks only: they run
// from folders where no helper sits beside them, so they use the build
// tree's own. The program never links this, so a copy of it elsewhere
// cannot run whatever later appears at this path.
#include <cstdlib>

// LUMIVANE_TEST_PICTURE_HELPER puts a stand-in in its place, for tests that
// count or script what the helper does.
extern "C" const char* lumivane_build_tree_picture_helper() {
  const char* standIn = std::getenv("LUMIVANE_TEST_PICTURE_HELPER");
  return standIn != nullptr ? standIn : LUMIVANE_PICTURE_HELPER_BUILT;
}

// Stand-ins log what they did to the file this names.
extern "C" const char* const* lumivane_build_tree_helper_environment() {
  static const char* const names[] = {"LUMIVANE_FAKE_HELPER_LOG", nullptr};
  return names;
}
