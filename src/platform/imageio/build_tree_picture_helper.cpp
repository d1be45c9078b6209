// Linked into the build tree's tests, tools and benchmarks only: they run
// from folders where no helper sits beside them, so they use the build
// tree's own. The program never links this, so a copy of it elsewhere
// cannot run whatever later appears at this path.
extern "C" const char* lumivane_build_tree_picture_helper() { return LUMIVANE_PICTURE_HELPER_BUILT; }
