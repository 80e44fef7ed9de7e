/* SPDX-License-Identifier: MIT */
/* Built into the consumer's program: tavo's include path reaches its one
   header and nothing else of its tree (not the repository root, where
   tests/, bench/ and cmake/ lie). */
#include <tavo/sys/ldfrexp.h>

#if defined(__has_include)
#if __has_include(<sys/ldfrexp.h>) || __has_include(<tests/ieee_reference.h>)
#error "tavo's include path exposes its source tree"
#endif
#endif

/* ISO C wants at least one declaration in a file. */
typedef int tavo_include_path_checked;
