# Converting to a target size: the plan alone, and real conversions.
target_sources(unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/unit/FitPlanTest.cpp)
target_sources(gui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/FitSizeTest.cpp)
