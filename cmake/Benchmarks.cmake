# Benchmarks beside their peers; run with `make bench`. Google Benchmark and
# the peers (pugixml, jsmn and node with opentype.js; nlohmann::json comes
# with the command-line host) are optional: without all of them the bench is
# not built and its test reports what is missing.
find_package(benchmark QUIET)
find_package(pugixml QUIET)
find_path(GLIDEBAR_JSMN_INCLUDE_DIR jsmn.h)
set(_missing)
if(NOT benchmark_FOUND)
  list(APPEND _missing "Google Benchmark")
endif()
if(NOT pugixml_FOUND)
  list(APPEND _missing pugixml)
endif()
if(NOT GLIDEBAR_JSMN_INCLUDE_DIR)
  list(APPEND _missing jsmn)
endif()
if(NOT GLIDEBAR_NODE)
  list(APPEND _missing node)
endif()
if(_missing)
  list(JOIN _missing ", " _missing)
  glidebar_skipped_test(bench.EveryBenchmarkRunsOnce "no benchmarks without ${_missing}")
else()
  add_executable(glidebar-bench
    bench/ColorPopupBench.cpp
    bench/DrawBench.cpp
    bench/IconListBench.cpp
    bench/IconSvgBench.cpp
    bench/PersistenceBench.cpp
    bench/PropertiesBench.cpp
    bench/ReadersBench.cpp
    bench/WindowLayerBench.cpp)
  # The peers: pugixml, nlohmann::json and jsmn (header only) for the readers,
  # opentype.js through node for inline SVG, Cairo for the drawing layer.
  target_include_directories(glidebar-bench PRIVATE "${GLIDEBAR_JSMN_INCLUDE_DIR}")
  target_link_libraries(glidebar-bench PRIVATE
    glidebar-core benchmark::benchmark_main pugixml::pugixml nlohmann_json::nlohmann_json
    PkgConfig::CAIRO PkgConfig::FREETYPE)
  target_compile_definitions(glidebar-bench PRIVATE
    GLIDEBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GLIDEBAR_FONT_LIBRARY_DIR="${GLIDEBAR_FONT_LIBRARY_DIR}"
    GLIDEBAR_FONTAWESOME_DIR="${GLIDEBAR_FONTAWESOME_DIR}"
    GLIDEBAR_NODE_MODULES="${GLIDEBAR_NODE_MODULES}")
  # The editor's start on a screen beside a minimal GTK window, on an Xvfb
  # of the benchmark's own, the element double-clicked with xdotool; without
  # those two their rows show as not run.
  if(GLIDEBAR_XVFB AND GLIDEBAR_XDOTOOL)
    add_executable(glidebar-bench-minimal-window platform/gtk/MinimalWindow.cpp)
    target_link_libraries(glidebar-bench-minimal-window PRIVATE PkgConfig::GTK)
    target_sources(glidebar-bench PRIVATE bench/StartupBench.cpp)
    target_link_libraries(glidebar-bench PRIVATE glidebar-test-support)
    target_compile_definitions(glidebar-bench PRIVATE
      GLIDEBAR_CLI="$<TARGET_FILE:glidebar>"
      GLIDEBAR_MINIMAL_WINDOW="$<TARGET_FILE:glidebar-bench-minimal-window>")
    add_dependencies(glidebar-bench glidebar glidebar-bench-minimal-window)
  endif()

  # One short round of every benchmark, so that one that throws, whose peer
  # no longer runs or whose check of its result reports an error fails the
  # suite; the times it prints are not checked.
  add_test(NAME bench.EveryBenchmarkRunsOnce COMMAND glidebar-bench --benchmark_min_time=0)
  set_tests_properties(bench.EveryBenchmarkRunsOnce PROPERTIES FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endif()
set_tests_properties(bench.EveryBenchmarkRunsOnce PROPERTIES LABELS bench)

# The table `make bench` prints (tools/bench_table.py over bench/goals.txt):
# its ratios, medians and "not run" rows on a small report, and that every
# benchmark the goals name exists.
add_test(NAME bench.TableOfRatios COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/tools/bench_table_test.py")
set_tests_properties(bench.TableOfRatios PROPERTIES LABELS bench)
