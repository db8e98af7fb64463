// Whether this build runs under AddressSanitizer or ThreadSanitizer (GCC's and Clang's ways of saying
// so). The storage of our own that keeps freed blocks for the next of their size (components, routine
// frames, the ad networks' objects) would hide a use after free or a race from the sanitizers: under
// them it takes every block from the heap and gives it back at once.
#pragma once

namespace platform {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

}  // namespace platform
