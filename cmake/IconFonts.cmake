# Lays out the icon-font folders from the npm packages and generates the
# built-in icon tables.
#
#   ${GLIDEBAR_FONT_LIBRARY_DIR}  the icon-font library, one subfolder per font:
#     Material Icons/  MaterialIcons-Regular.ttf, .ijmap, .svg
#     Iconic/          open-iconic.ttf and open-iconic.json, a map made from
#                      the package's style sheet (a font the element does not
#                      know by name, so it is found through the library)
#   ${GLIDEBAR_FONTAWESOME_DIR}   fontawesome-webfont.ttf, .svg

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The icon-font releases are the ones package.json pins for npm; the table
# generator reads the same list. "font-awesome" is the current Font Awesome
# release and each "font-awesome-X.Y.Z" alias an older one. A node_modules
# that holds other releases fails here rather than in a generated table.
set(_package_json "${CMAKE_SOURCE_DIR}/package.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_package_json}")
file(READ "${_package_json}" _package)
string(JSON _count LENGTH "${_package}" dependencies)
math(EXPR _last "${_count} - 1")
set(GLIDEBAR_FONT_AWESOME_RELEASES)
foreach(_index RANGE ${_last})
  string(JSON _name MEMBER "${_package}" dependencies ${_index})
  string(JSON _pin GET "${_package}" dependencies "${_name}")
  if(_name MATCHES "^font-awesome-(.+)$")
    list(APPEND GLIDEBAR_FONT_AWESOME_RELEASES "${CMAKE_MATCH_1}")
    set(_wanted "${CMAKE_MATCH_1}")
    if(NOT _pin STREQUAL "npm:font-awesome@${_wanted}")
      message(FATAL_ERROR "package.json: ${_name} must alias npm:font-awesome@${_wanted}, not ${_pin}")
    endif()
  elseif(_name MATCHES "^(font-awesome|material-design-icons-iconfont|open-iconic)$")
    set(_wanted "${_pin}")
  else()
    continue()
  endif()
  set(_installed_json "${GLIDEBAR_NODE_MODULES}/${_name}/package.json")
  set(_installed "none")
  if(EXISTS "${_installed_json}")
    file(READ "${_installed_json}" _installed)
    string(JSON _installed GET "${_installed}" version)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_installed_json}")
  endif()
  if(NOT _installed STREQUAL _wanted)
    message(FATAL_ERROR "node_modules/${_name} holds release ${_installed}; package.json pins "
      "${_wanted}. Run tools/setup.sh.")
  endif()
endforeach()

set(_icon_generator "${CMAKE_SOURCE_DIR}/tools/gen_icon_tables.py")
set(_material_fonts "${GLIDEBAR_NODE_MODULES}/material-design-icons-iconfont/dist/fonts")
set(_awesome_fonts "${GLIDEBAR_NODE_MODULES}/font-awesome/fonts")
set(_iconic "${GLIDEBAR_NODE_MODULES}/open-iconic/font")
set(_layout_outputs)

# Copies one package file into the layout.
function(_glidebar_lay_out_font source destination)
  get_filename_component(_folder "${destination}" DIRECTORY)
  add_custom_command(OUTPUT "${destination}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_folder}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${destination}"
    DEPENDS "${source}"
    COMMENT "Laying out ${destination}"
    VERBATIM)
  set(_layout_outputs ${_layout_outputs} "${destination}" PARENT_SCOPE)
endfunction()

foreach(_suffix ttf ijmap svg)
  _glidebar_lay_out_font("${_material_fonts}/MaterialIcons-Regular.${_suffix}"
    "${GLIDEBAR_FONT_LIBRARY_DIR}Material Icons/MaterialIcons-Regular.${_suffix}")
endforeach()
foreach(_suffix ttf svg)
  _glidebar_lay_out_font("${_awesome_fonts}/fontawesome-webfont.${_suffix}"
    "${GLIDEBAR_FONTAWESOME_DIR}fontawesome-webfont.${_suffix}")
endforeach()
_glidebar_lay_out_font("${_iconic}/fonts/open-iconic.ttf"
  "${GLIDEBAR_FONT_LIBRARY_DIR}Iconic/open-iconic.ttf")

set(_iconic_map "${GLIDEBAR_FONT_LIBRARY_DIR}Iconic/open-iconic.json")
add_custom_command(OUTPUT "${_iconic_map}"
  COMMAND Python3::Interpreter "${_icon_generator}" map "${_iconic}/css/open-iconic.css" "${_iconic_map}"
  DEPENDS "${_icon_generator}" "${_iconic}/css/open-iconic.css"
  COMMENT "Generating the Iconic map file"
  VERBATIM)
list(APPEND _layout_outputs "${_iconic_map}")

add_custom_target(glidebar-fonts DEPENDS ${_layout_outputs})

# The built-in tables, generated into the build tree.
set(_tables "${CMAKE_BINARY_DIR}/generated/iconfonts/IconTableData.cpp")
set(_table_sources "${_material_fonts}/codepoints" "${GLIDEBAR_NODE_MODULES}/font-awesome/css/font-awesome.css")
foreach(_release IN LISTS GLIDEBAR_FONT_AWESOME_RELEASES)
  list(APPEND _table_sources "${GLIDEBAR_NODE_MODULES}/font-awesome-${_release}/css/font-awesome.css")
endforeach()
add_custom_command(OUTPUT "${_tables}"
  COMMAND Python3::Interpreter "${_icon_generator}" tables "${_package_json}" "${GLIDEBAR_NODE_MODULES}" "${_tables}"
  DEPENDS "${_icon_generator}" "${_package_json}" ${_table_sources}
  COMMENT "Generating the built-in icon tables"
  VERBATIM)
target_sources(glidebar-core PRIVATE "${_tables}")

# Everything that runs on the fonts has the layout before it runs. The
# targets are defined after this file, so the dependencies are added once the
# whole project is read.
function(_glidebar_depend_on_fonts)
  foreach(_target glidebar-tests glidebar glidebar-bench)
    if(TARGET ${_target})
      add_dependencies(${_target} glidebar-fonts)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _glidebar_depend_on_fonts)
