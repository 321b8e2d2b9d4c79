target_sources(unit_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/SettingsRulesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/SettingsTextTest.cpp
)
# The text rendering test runs the real FFmpeg through the shared helpers.
target_link_libraries(unit_tests PRIVATE test_support)
