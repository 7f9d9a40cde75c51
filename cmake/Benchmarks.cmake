# Benchmarks beside their peers; run with `make bench`.
find_package(benchmark REQUIRED)
find_package(pugixml REQUIRED)
file(GLOB GLIDEBAR_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
if(GLIDEBAR_BENCH_SOURCES)
  add_executable(glidebar-bench ${GLIDEBAR_BENCH_SOURCES})
  # The peers: pugixml, nlohmann::json and jsmn (header only) for the
  # readers, Cairo for the drawing layer.
  target_link_libraries(glidebar-bench PRIVATE
    glidebar-core benchmark::benchmark_main pugixml::pugixml nlohmann_json::nlohmann_json
    PkgConfig::CAIRO PkgConfig::FREETYPE)
  target_compile_definitions(glidebar-bench PRIVATE
    GLIDEBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GLIDEBAR_FONT_LIBRARY_DIR="${GLIDEBAR_FONT_LIBRARY_DIR}"
    GLIDEBAR_FONTAWESOME_DIR="${GLIDEBAR_FONTAWESOME_DIR}"
    GLIDEBAR_NODE_MODULES="${GLIDEBAR_NODE_MODULES}")
endif()
