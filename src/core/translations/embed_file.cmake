# cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<name> -P embed_file.cmake
# Writes a C++ source defining `std::string_view <SYMBOL>()` over the file's bytes, so that the
# program carries the file and needs no path to it at run time. A file that is not there yet gives
# an empty view, so that a table still being written leaves its language on the fallback instead
# of breaking the build.
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
else()
  set(bytes "")
endif()
file(WRITE "${OUTPUT}.tmp" "#include <string_view>\nnamespace brimble::embedded {\nstatic const char data[] = {${bytes} 0};\nstd::string_view ${SYMBOL}() { return {data, sizeof(data) - 1}; }\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
