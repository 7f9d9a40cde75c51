# Every header of the element and of the platform compiled as a unit of its
# own, included twice, so that each brings what it uses and keeps to one
# inclusion. Part of every build: a header that leans on its includer's
# includes fails here, not in the next file that happens to include it first.
file(GLOB_RECURSE _checked_headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
  core/*.h output/*.h iconfonts/*.h readers/*.h preview/*.h controls/*.h dialogs/*.h platform/*.h resources/*.h)
# The toolkit's headers need the toolkit's flags, which only its own target has.
list(FILTER _checked_headers EXCLUDE REGEX "^platform/gtk/")
set(_header_units)
foreach(_header IN LISTS _checked_headers)
  string(MAKE_C_IDENTIFIER "${_header}" _unit_name)
  set(_unit "${CMAKE_BINARY_DIR}/header-check/${_unit_name}.cpp")
  file(CONFIGURE OUTPUT "${_unit}" CONTENT "#include \"${_header}\"\n#include \"${_header}\"\n")
  list(APPEND _header_units "${_unit}")
endforeach()
add_library(glidebar-header-check OBJECT ${_header_units})
# The platform's own headers bring the system libraries' headers.
target_link_libraries(glidebar-header-check PRIVATE
  glidebar-platform PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::CAIRO)
