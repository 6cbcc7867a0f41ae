# The libraries of the Windows build, under the names the Linux build's
# pkg-config and package files give them. SDL2 comes from its own package
# file, as the static library with no SDL2main: the program has its own main
# and stays a console program. The header-only libraries (CLI11,
# nlohmann/json, toml++) are the build machine's own, copied apart so that
# the compiler never sees the machine's other headers.
find_package(SDL2 CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)

set(QM_HEADER_ONLY_ROOT /usr/include CACHE PATH
    "Folder that holds the header-only libraries' CLI/, nlohmann/ and toml++/")
set(qm_header_only ${PROJECT_BINARY_DIR}/header-only)
foreach(library CLI nlohmann toml++)
  if(NOT EXISTS ${QM_HEADER_ONLY_ROOT}/${library})
    message(FATAL_ERROR "${QM_HEADER_ONLY_ROOT}/${library} not found: install the Debian "
                        "packages libcli11-dev, nlohmann-json3-dev and libtomlplusplus-dev")
  endif()
  file(COPY ${QM_HEADER_ONLY_ROOT}/${library} DESTINATION ${qm_header_only})
endforeach()
foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json PkgConfig::TOMLPP)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${qm_header_only})
endforeach()

# The build-time generators run on the build machine: a Linux build of
# Quillmark exports them (host-tools.cmake in its build folder).
set(QM_HOST_TOOLS "" CACHE FILEPATH
    "host-tools.cmake of a Linux build of Quillmark, whose generators this build runs")
if(NOT EXISTS "${QM_HOST_TOOLS}")
  message(FATAL_ERROR "Set QM_HOST_TOOLS to host-tools.cmake of a Linux build "
                      "(scripts/build-windows.sh makes one)")
endif()
include(${QM_HOST_TOOLS})

# The Windows build's tests run under Wine, in a prefix of the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR env QM_WINEPREFIX=${PROJECT_BINARY_DIR}/wine-prefix
    ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)
