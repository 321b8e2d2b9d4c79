# Converting to a target size: the plan alone, and real conversions.
target_sources(unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/unit/FitPlanTest.cpp)
target_sources(gui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/FitSizeTest.cpp)
# The target-size benchmark (bench/fitsize.sh); not a test.
add_executable(bench_fitsize ${CMAKE_SOURCE_DIR}/bench/FitSizeBench.cpp)
target_link_libraries(bench_fitsize PRIVATE test_support)
# The screenshot of the settings with a target size drives the dialog.
target_sources(screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/SettingsDriver.cpp)
