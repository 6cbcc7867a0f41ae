# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# model, for std::thread and std::mutex). QM_WINDOWS_DEPS lists the prefixes
# of the libraries built for Windows (scripts/build-windows.sh builds them from
# Debian's sources); headers, libraries and packages are looked up only there
# and in the compiler's own root, programs only on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(qm_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${qm_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qm_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${qm_mingw}-windres)
set(CMAKE_AR ${qm_mingw}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${qm_mingw}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# The try_compile projects see the prefixes too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QM_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${qm_mingw} ${QM_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything is linked statically, the compiler's runtime and the system's
# zlib too: the program needs no DLL beside it.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# pkg-config reads only the prefixes' own files, with what a static link needs.
set(qm_pkg_config_path "")
foreach(prefix IN LISTS QM_WINDOWS_DEPS)
  list(APPEND qm_pkg_config_path ${prefix}/lib/pkgconfig ${prefix}/share/pkgconfig)
endforeach()
string(REPLACE ";" ":" qm_pkg_config_path "${qm_pkg_config_path}")
set(ENV{PKG_CONFIG_LIBDIR} "${qm_pkg_config_path}")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
