# The newer input kinds and codecs, through the real window and tools.
target_sources(gui_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/NewInputsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/NewCodecsTest.cpp
)
