#pragma once

// libjpeg's headers need size_t and FILE declared before them, in this order.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
