find_package(GTest REQUIRED)
include(GoogleTest)

# A test that needs an optional tool the configure did not find: ctest lists
# it as skipped with the reason instead of leaving it out or passing it.
function(glidebar_skipped_test name reason)
  add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}" -E echo "Skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^Skipped: ")
  message(STATUS "${name} is skipped: ${reason}")
endfunction()

# What the tests draw with the system libraries themselves, beside the code
# under test: a Cairo context of their own and grey-scale rasters. It lives
# in platform/, which alone includes those libraries, but stays out of the
# platform library and is never installed.
add_library(glidebar-platform-testing STATIC
  platform/testing/CairoContext.cpp
  platform/testing/Process.cpp
  platform/testing/Raster.cpp)
target_link_libraries(glidebar-platform-testing PUBLIC glidebar-platform)
target_link_libraries(glidebar-platform-testing PRIVATE PkgConfig::CAIRO PkgConfig::FREETYPE)

# Helpers the tests share; never installed. The menu builders stay in their
# header, so the library holds none of the element's code.
add_library(glidebar-test-support STATIC
  tests/support/Files.cpp
  tests/support/Raster.cpp
  tests/support/RunCli.cpp
  tests/support/TempFolder.cpp
  tests/support/UiDriver.cpp
  tests/support/XServer.cpp)
target_link_libraries(glidebar-test-support PUBLIC glidebar-platform glidebar-platform-testing GTest::gtest)
target_compile_definitions(glidebar-test-support PRIVATE GLIDEBAR_CLI="$<TARGET_FILE:glidebar>")

# Unit tests of the element's code, linked with its objects directly.
add_executable(glidebar-tests
  tests/controls/ColorPickerTest.cpp
  tests/controls/ColorPopupTest.cpp
  tests/controls/DialogResizeTest.cpp
  tests/controls/FontComboboxTest.cpp
  tests/controls/HistoryComboTest.cpp
  tests/controls/IconComboBoxTest.cpp
  tests/controls/RegKeyExTest.cpp
  tests/controls/ThemeAccessTest.cpp
  tests/core/LinkTableTest.cpp
  tests/core/MenuItemTest.cpp
  tests/core/PersistenceTest.cpp
  tests/core/TesselExtensionTest.cpp
  tests/dialogs/AddChildItemDlgTest.cpp
  tests/dialogs/HelpDocumentTest.cpp
  tests/dialogs/PropertiesDlgTest.cpp
  tests/dialogs/SelectPageDlgTest.cpp
  tests/dialogs/StylePageTest.cpp
  tests/iconfonts/IconFontCatalogTest.cpp
  tests/iconfonts/IconSvgTest.cpp
  tests/iconfonts/SvgFontLookupTest.cpp
  tests/output/FormatTest.cpp
  tests/output/IconCssTest.cpp
  tests/output/MenuCssTest.cpp
  tests/output/MenuHtmlTest.cpp
  tests/platform/ArchiveTest.cpp
  tests/platform/CairoDCTest.cpp
  tests/platform/DesktopTest.cpp
  tests/platform/DeviceContextTest.cpp
  tests/platform/FileSystemTest.cpp
  tests/platform/FontFileTest.cpp
  tests/platform/FontListTest.cpp
  tests/platform/StringTest.cpp
  tests/platform/headless/HeadlessTest.cpp
  tests/platform/testing/RasterTest.cpp
  tests/platform/ui/ControlsTest.cpp
  tests/platform/ui/DialogTest.cpp
  tests/platform/ui/PropertySheetTest.cpp
  tests/platform/ui/SettingsTest.cpp
  tests/platform/ui/TreeCtrlTest.cpp
  tests/preview/DrawTest.cpp
  tests/preview/PreviewRasterTest.cpp
  tests/readers/JsonReaderTest.cpp
  tests/readers/XmlDocumentTest.cpp
  tests/resources/DialogTemplatesTest.cpp
  tests/resources/TreeIconsTest.cpp
  tests/support/RasterTest.cpp
  tests/tools/CommandLineTest.cpp
  tests/tools/EditCommandTest.cpp
  tests/tools/IconCommandsTest.cpp
  tests/tools/PageCommandsTest.cpp
  tests/tools/PreviewCommandTest.cpp
  tests/tools/StreamCommandsTest.cpp)
target_link_libraries(glidebar-tests PRIVATE glidebar-core glidebar-test-support GTest::gtest_main GTest::gmock)
# The older Font Awesome releases package.json pins, for the table's test.
list(JOIN GLIDEBAR_FONT_AWESOME_RELEASES " " _font_awesome_releases)
target_compile_definitions(glidebar-tests PRIVATE
  GLIDEBAR_FONT_AWESOME_RELEASES="${_font_awesome_releases}"
  GLIDEBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  GLIDEBAR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  GLIDEBAR_FONT_LIBRARY_DIR="${GLIDEBAR_FONT_LIBRARY_DIR}"
  GLIDEBAR_FONTAWESOME_DIR="${GLIDEBAR_FONTAWESOME_DIR}"
  GLIDEBAR_NODE_MODULES="${GLIDEBAR_NODE_MODULES}"
  # PNG renderings the drawing tests leave to be looked at.
  GLIDEBAR_RENDERINGS_DIR="${CMAKE_BINARY_DIR}/renderings")
add_dependencies(glidebar-tests glidebar)
# Parameterised cases are named by their index, not by the printed bytes of
# their values.
gtest_discover_tests(glidebar-tests DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)

# The command-line host's own parts in-process (the editor's window, the
# site folder), over the module as the host links it.
add_executable(glidebar-host-tests
  tests/tools/EditorWindowTest.cpp
  tests/tools/SiteFolderTest.cpp)
target_link_libraries(glidebar-host-tests PRIVATE glidebar-host glidebar-module glidebar-test-support GTest::gtest_main)
target_compile_definitions(glidebar-host-tests PRIVATE GLIDEBAR_FONT_LIBRARY_DIR="${GLIDEBAR_FONT_LIBRARY_DIR}"
  GLIDEBAR_FONTAWESOME_DIR="${GLIDEBAR_FONTAWESOME_DIR}")
gtest_discover_tests(glidebar-host-tests DISCOVERY_TIMEOUT 120)

# The module as a host sees it: loaded with dlopen, driven through the
# virtual table only.
add_executable(glidebar-module-tests tests/module/ModuleTest.cpp)
target_link_libraries(glidebar-module-tests PRIVATE glidebar-platform glidebar-test-support GTest::gtest_main
  ${CMAKE_DL_LIBS})
target_compile_definitions(glidebar-module-tests PRIVATE
  GLIDEBAR_MODULE_PATH="$<TARGET_FILE:glidebar-module>")
add_dependencies(glidebar-module-tests glidebar-module)
if(GLIDEBAR_SANITIZE)
  # The vptr check needs the class's type information, which lives in the
  # module; a host does not link it.
  target_compile_options(glidebar-module-tests PRIVATE -fno-sanitize=vptr)
endif()
gtest_discover_tests(glidebar-module-tests DISCOVERY_TIMEOUT 120)

# The GTK back-end on a screen: the probe it drives, the include-order units
# and the X tests, all labelled gtk; they start an Xvfb of their own and act
# on it with xdotool, so without those two they are skipped.
find_program(GLIDEBAR_XVFB Xvfb)
find_program(GLIDEBAR_XDOTOOL xdotool)
add_executable(glidebar-gtk-probe tests/platform/gtk/GtkProbe.cpp)
target_link_libraries(glidebar-gtk-probe PRIVATE glidebar-core glidebar-gtk)
add_executable(glidebar-gtk-tests
  tests/platform/gtk/GtkBackendTest.cpp
  tests/platform/gtk/IncludeOrderReverseTest.cpp
  tests/platform/gtk/IncludeOrderTest.cpp
  tests/platform/gtk/NeutralHeadersTest.cpp)
target_link_libraries(glidebar-gtk-tests PRIVATE glidebar-gtk glidebar-test-support GTest::gtest_main PkgConfig::GTK)
target_compile_definitions(glidebar-gtk-tests PRIVATE
  GLIDEBAR_GTK_PROBE="$<TARGET_FILE:glidebar-gtk-probe>"
  # Screenshots of the windows the tests open, to be looked at.
  GLIDEBAR_SCREENSHOTS_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(glidebar-gtk-tests glidebar-gtk-probe)
if(GLIDEBAR_SANITIZE)
  # Under LeakSanitizer the probes leave out what the toolkit keeps to the end.
  target_compile_definitions(glidebar-gtk-tests PRIVATE
    GLIDEBAR_GTK_LSAN_OPTIONS="suppressions=${CMAKE_SOURCE_DIR}/tests/platform/gtk/lsan.supp:print_suppressions=0")
endif()
if(GLIDEBAR_XVFB AND GLIDEBAR_XDOTOOL)
  gtest_discover_tests(glidebar-gtk-tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS gtk TIMEOUT 300)
else()
  glidebar_skipped_test(gtk.Backend "Xvfb or xdotool not found, so no screen to open windows on")
  set_tests_properties(gtk.Backend PROPERTIES LABELS gtk)
endif()

# glidebar edit on a screen of its own, driven with xdotool as a user does;
# its screenshots are left in screenshots/ of the build tree.
add_executable(glidebar-edit-screen-tests tests/tools/EditOnScreenTest.cpp)
target_link_libraries(glidebar-edit-screen-tests PRIVATE glidebar-core glidebar-test-support GTest::gtest_main)
target_compile_definitions(glidebar-edit-screen-tests PRIVATE
  GLIDEBAR_CLI="$<TARGET_FILE:glidebar>"
  GLIDEBAR_SCREENSHOTS_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(glidebar-edit-screen-tests glidebar)
if(GLIDEBAR_SANITIZE)
  target_compile_definitions(glidebar-edit-screen-tests PRIVATE
    GLIDEBAR_GTK_LSAN_OPTIONS="suppressions=${CMAKE_SOURCE_DIR}/tests/platform/gtk/lsan.supp:print_suppressions=0")
endif()
if(GLIDEBAR_XVFB AND GLIDEBAR_XDOTOOL)
  gtest_discover_tests(glidebar-edit-screen-tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS gtk TIMEOUT 300)
else()
  glidebar_skipped_test(gtk.EditOnScreen "Xvfb or xdotool not found, so no screen to open windows on")
  set_tests_properties(gtk.EditOnScreen PROPERTIES LABELS gtk)
endif()

# Installing, then building a host outside the tree with find_package.
add_test(NAME install.HostFindsPackageAndDrivesModule
         COMMAND "${CMAKE_SOURCE_DIR}/tests/install/run.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_COMMAND}"
                 "${CMAKE_GENERATOR}" "${CMAKE_CXX_COMPILER}")
set_tests_properties(install.HostFindsPackageAndDrivesModule PROPERTIES LABELS install)

# Published pages measured in Chromium through playwright-core; screenshots
# of every page are left in browser/ of the build tree.
find_program(GLIDEBAR_NODE node)
if(GLIDEBAR_NODE)
  add_test(NAME browser.PublishedPage
           COMMAND "${GLIDEBAR_NODE}" "${CMAKE_SOURCE_DIR}/tests/browser/published-page.mjs"
                   "$<TARGET_FILE:glidebar>" "${CMAKE_BINARY_DIR}/browser")
else()
  glidebar_skipped_test(browser.PublishedPage "node not found, so no browser measures the published page")
endif()
set_tests_properties(browser.PublishedPage PROPERTIES LABELS browser TIMEOUT 300)
