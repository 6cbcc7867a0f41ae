// GCC 12 reports false overlaps (-Wrestrict) in the std::string copies it
// inlines at -O3, for "literal" + std::string (its bug 105651). A function
// that trips it is wrapped in these two markers, and nothing else is.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define QM_FALSE_RESTRICT_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define QM_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define QM_FALSE_RESTRICT_BEGIN
#define QM_FALSE_RESTRICT_END
#endif
