/* SPDX-License-Identifier: MIT */
/* For checking the program runner (an emulator, wine, node, qemu with
   semihosting): with no arguments it exits 8; with exactly "first" and
   "--second=a,b" it exits 7; with one empty argument it exits 6; otherwise
   it prints what it got and exits 1. */
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    int i;
    if (argc == 1) return 8;
    if (argc == 2 && argv[1][0] == '\0') return 6;
    if (argc == 3 && strcmp(argv[1], "first") == 0 && strcmp(argv[2], "--second=a,b") == 0)
        return 7;
    printf("runner_check: %d arguments:", argc - 1);
    for (i = 1; i < argc; ++i) printf(" [%s]", argv[i]);
    printf("\n");
    return 1;
}
