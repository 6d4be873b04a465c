// Record layout checks: the 32-bit offsets and sizes the interface promises.
// Compiled with -m32 (where they are asserted) and natively (where only the
// header's validity is checked, since pointers change 64-bit layouts).
#pragma once

#include <cstddef>

#include <KorvalSDK.h>

#if defined(__i386__)
#define KV_OFFSET(type, field, off) static_assert(offsetof(type, field) == (off), #type "." #field)
#define KV_SIZE(type, size) static_assert(sizeof(type) == (size), "sizeof " #type)
#else
#define KV_OFFSET(type, field, off) static_assert(offsetof(type, field) >= 0, #type "." #field)
#define KV_SIZE(type, size) static_assert(sizeof(type) > 0, "sizeof " #type)
#endif
