#pragma once

// Plain array loops that the vectoriser widens: a second build of them for
// AVX2 is picked at load time where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LUMIVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LUMIVANE_VECTOR_CLONES
#endif
