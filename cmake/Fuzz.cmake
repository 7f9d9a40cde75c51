# One fuzz target per input that a user or a file can hand the element, each
# a fuzz/NameFuzz.cpp defining LLVMFuzzerTestOneInput. With GLIDEBAR_FUZZ
# (the `fuzz` preset, clang) each links libFuzzer as `fuzz-NAME` for `make
# fuzz`; in every other build each links fuzz/ReplayMain.cpp as
# `fuzz-replay-NAME`, and the test fuzz.NAME (label `fuzz`) runs it on the
# committed seeds and regressions.
if(GLIDEBAR_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "GLIDEBAR_FUZZ needs clang (libFuzzer): configure with --preset fuzz")
endif()

add_custom_target(glidebar-fuzz)

# glidebar_fuzz_target(NAME SOURCE [SOURCES extra.cpp...] [LIBRARIES lib...])
function(glidebar_fuzz_target name source)
  cmake_parse_arguments(PARSE_ARGV 2 _fuzz "" "" "SOURCES;LIBRARIES")
  if(GLIDEBAR_FUZZ)
    set(_target fuzz-${name})
    add_executable(${_target} ${source} ${_fuzz_SOURCES})
    target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(glidebar-fuzz ${_target})
  else()
    set(_target fuzz-replay-${name})
    add_executable(${_target} ${source} ${_fuzz_SOURCES} fuzz/ReplayMain.cpp)
    add_test(NAME fuzz.${name}
             COMMAND ${_target} "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}" "${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
  target_link_libraries(${_target} PRIVATE glidebar-core ${_fuzz_LIBRARIES})
endfunction()

glidebar_fuzz_target(xml-reader fuzz/XmlReaderFuzz.cpp)
glidebar_fuzz_target(json-reader fuzz/JsonReaderFuzz.cpp)
glidebar_fuzz_target(element-stream fuzz/ElementStreamFuzz.cpp)
glidebar_fuzz_target(clipboard-payload fuzz/ClipboardPayloadFuzz.cpp)
glidebar_fuzz_target(breakpoint-data fuzz/BreakpointDataFuzz.cpp)
glidebar_fuzz_target(import-json fuzz/ImportJsonFuzz.cpp SOURCES tools/glidebar/ElementJson.cpp
  LIBRARIES nlohmann_json::nlohmann_json)
glidebar_fuzz_target(icon-font-catalog fuzz/IconFontCatalogFuzz.cpp SOURCES tests/support/TempFolder.cpp)
glidebar_fuzz_target(svg-font-lookup fuzz/SvgFontLookupFuzz.cpp SOURCES tests/support/TempFolder.cpp)
glidebar_fuzz_target(general-page-paste fuzz/GeneralPagePasteFuzz.cpp)
glidebar_fuzz_target(site-structure fuzz/SiteStructureFuzz.cpp SOURCES tests/support/TempFolder.cpp)
