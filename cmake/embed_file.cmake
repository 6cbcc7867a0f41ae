# Turns a data file into a C++ source that defines it as a string_view:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=qm::kName -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${hex}")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${SYMBOL}")
set(namespace "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace ${namespace} {\n"
  "namespace {\n"
  "constexpr char kBytes[] = {${chars}};\n"
  "}  // namespace\n"
  "extern const std::string_view ${name};\n"
  "const std::string_view ${name}(kBytes, sizeof kBytes);\n"
  "}  // namespace ${namespace}\n")
