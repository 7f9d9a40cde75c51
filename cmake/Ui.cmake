# The window layer and its headless back-end. Both are compiled into the
# platform library, so a process has one window layer and one chosen
# back-end, whether the module or its host made the first window.
add_library(glidebar-ui OBJECT
  platform/ui/Backend.cpp
  platform/ui/Controls.cpp
  platform/ui/Dialog.cpp
  platform/ui/Input.cpp
  platform/ui/PropertySheet.cpp
  platform/ui/Settings.cpp
  platform/ui/Window.cpp)
# The settings store keeps its files through GLib's key files.
target_link_libraries(glidebar-ui PRIVATE PkgConfig::GLIB)
add_library(glidebar-headless OBJECT
  platform/headless/Headless.cpp)
foreach(_ui_target glidebar-ui glidebar-headless)
  target_include_directories(${_ui_target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_sources(glidebar-platform PRIVATE $<TARGET_OBJECTS:${_ui_target}>)
endforeach()
