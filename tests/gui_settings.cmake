target_sources(gui_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/SettingsDriver.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/SettingsDialogTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/SettingsLookTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/SettingsConvertTest.cpp
)
