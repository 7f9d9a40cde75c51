# Benchmarks beside their peers; run with `make bench`.
find_package(benchmark REQUIRED)
file(GLOB GLIDEBAR_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
if(GLIDEBAR_BENCH_SOURCES)
  add_executable(glidebar-bench ${GLIDEBAR_BENCH_SOURCES})
  target_link_libraries(glidebar-bench PRIVATE glidebar-core benchmark::benchmark_main)
  target_compile_definitions(glidebar-bench PRIVATE
    GLIDEBAR_FONT_LIBRARY_DIR="${GLIDEBAR_FONT_LIBRARY_DIR}"
    GLIDEBAR_FONTAWESOME_DIR="${GLIDEBAR_FONTAWESOME_DIR}"
    GLIDEBAR_NODE_MODULES="${GLIDEBAR_NODE_MODULES}")
endif()
