// Whether the program was built with a sanitizer: some checks (an
// address-space cap, the memory a call may take) mean nothing under one.
// GCC says so with __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang
// with __has_feature.
#pragma once

#if defined(__has_feature)
#define KORVAL_TEST_HAS_FEATURE(name) __has_feature(name)
#else
#define KORVAL_TEST_HAS_FEATURE(name) 0
#endif

namespace korval_test {

#if defined(__SANITIZE_ADDRESS__) || KORVAL_TEST_HAS_FEATURE(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__) || KORVAL_TEST_HAS_FEATURE(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

}  // namespace korval_test
