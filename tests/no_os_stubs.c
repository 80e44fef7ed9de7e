/* SPDX-License-Identifier: MIT */
/* The file-system calls GoogleTest makes, for a target with no operating
   system: each fails with ENOSYS, as a C library without them would.  (With
   newlib, getentropy comes from the start-up code, for every program.) */
#include <errno.h>
#include <stddef.h>
#include <sys/stat.h>

int stat(const char *path, struct stat *st) {
    (void)path;
    (void)st;
    errno = ENOSYS;
    return -1;
}

int mkdir(const char *path, mode_t mode) {
    (void)path;
    (void)mode;
    errno = ENOSYS;
    return -1;
}

char *getcwd(char *buf, size_t size) {
    (void)buf;
    (void)size;
    errno = ENOSYS;
    return NULL;
}
