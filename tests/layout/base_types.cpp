#include "layout/layout_check.h"

static_assert(sizeof(BOOL) == 4, "BOOL");
static_assert(sizeof(INT32) == 4 && sizeof(UINT32) == 4, "32-bit words");
static_assert(sizeof(INT64) == 8 && sizeof(UINT64) == 8, "64-bit words");
static_assert(sizeof(INT16) == 2 && sizeof(UINT16) == 2, "16-bit words");
static_assert(sizeof(CHAR) == 1 && sizeof(BYTE) == 1, "bytes");
#if defined(__i386__)
static_assert(sizeof(LPVOID) == 4, "32-bit pointers");
#endif
