# The user guide, docs/Glidebar.ms, typeset by groff into a PDF beside the
# module under the module's own name: the properties sheet's Help and
# `glidebar --help` look for it there, in the build tree and installed.
find_program(GLIDEBAR_GROFF groff)
find_program(GLIDEBAR_PDFTOPPM pdftoppm)

set(_guide_source "${CMAKE_SOURCE_DIR}/docs/Glidebar.ms")
# Screenshots of the windows, made by tools/guide-figures.sh.
set(_guide_figures figures.tmac)
foreach(_figure editor-window general-page icon-list item-editor-colour-popup page-picker style-page)
  list(APPEND _guide_figures ${_figure}.pdf)
endforeach()
list(TRANSFORM _guide_figures PREPEND "${CMAKE_SOURCE_DIR}/docs/figures/")
# The module is built at the top of the build tree.
get_target_property(_guide_name glidebar-module OUTPUT_NAME)
set(_guide "${CMAKE_BINARY_DIR}/${_guide_name}.pdf")

# groff's PDF device comes with the full package; the base package alone
# has groff but cannot write PDF.
if(GLIDEBAR_GROFF)
  execute_process(COMMAND "${GLIDEBAR_GROFF}" -Tpdf -ms -z /dev/null
    RESULT_VARIABLE _groff_pdf OUTPUT_QUIET ERROR_QUIET)
endif()

if(GLIDEBAR_GROFF AND _groff_pdf EQUAL 0)
  # Written to a temporary name first, so that a failed run leaves no
  # truncated guide behind.
  add_custom_command(OUTPUT "${_guide}"
    COMMAND "${GLIDEBAR_GROFF}" -ms -Tpdf -k -ww "${_guide_source}" > "${_guide}.part"
    COMMAND "${CMAKE_COMMAND}" -E rename "${_guide}.part" "${_guide}"
    DEPENDS "${_guide_source}" ${_guide_figures}
    # The guide names its figures from its own folder.
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/docs"
    COMMENT "Typesetting the user guide"
    VERBATIM)
  add_custom_target(glidebar-guide ALL DEPENDS "${_guide}")
  install(FILES "${_guide}" DESTINATION ${CMAKE_INSTALL_LIBDIR}/glidebar)

  if(GLIDEBAR_PDFTOPPM)
    add_test(NAME GuideIsWhereHelpSaysAndRenders
      COMMAND "${CMAKE_COMMAND}" "-DCLI=$<TARGET_FILE:glidebar>" "-DGUIDE=${_guide}"
              "-DPDFTOPPM=${GLIDEBAR_PDFTOPPM}" -DOUT=guide-page
              -P "${CMAKE_SOURCE_DIR}/tests/docs/GuideTest.cmake")
  else()
    glidebar_skipped_test(GuideIsWhereHelpSaysAndRenders "pdftoppm (poppler-utils) not found")
  endif()
else()
  message(STATUS "groff with its PDF device not found: the user guide Glidebar.pdf is not built")
  glidebar_skipped_test(GuideIsWhereHelpSaysAndRenders "groff with its PDF device not found")
endif()
