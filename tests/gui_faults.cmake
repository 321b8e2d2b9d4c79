# The fault-injection suite: hostile inputs, failing output folders and
# broken tools, each through the real window.
target_sources(gui_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/FaultInputTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/FaultOutputTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/FaultToolTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/HostileFolderTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/HostileNamesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/StuckProbeTest.cpp
)
