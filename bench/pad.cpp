// SPDX-License-Identifier: MIT
// TAVO_BENCH_PAD bytes of code, linked first, in front of the benchmark,
// its floors and the library: it moves all of them against the 64-byte
// lines and the fetch windows of the processor, by that much.
#if TAVO_BENCH_PAD > 0
#define TAVO_BENCH_STR2(n) #n
#define TAVO_BENCH_STR(n) TAVO_BENCH_STR2(n)
__asm__(".text\n.balign 128\n.skip " TAVO_BENCH_STR(TAVO_BENCH_PAD) ", 0x90\n");
#else
__asm__(".text\n.balign 128\n");
#endif
