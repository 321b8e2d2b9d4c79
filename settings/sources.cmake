target_sources(tarnwick_core PRIVATE
  ${CMAKE_SOURCE_DIR}/settings/CodecRules.cpp
  ${CMAKE_SOURCE_DIR}/settings/ChoicePieces.cpp
  ${CMAKE_SOURCE_DIR}/settings/QualityRewrite.cpp
  ${CMAKE_SOURCE_DIR}/settings/TextFilter.cpp
  ${CMAKE_SOURCE_DIR}/settings/CropValue.cpp
  ${CMAKE_SOURCE_DIR}/settings/CompactChoice.cpp
  ${CMAKE_SOURCE_DIR}/settings/RepickChoice.cpp
  ${CMAKE_SOURCE_DIR}/settings/CustomSettings.cpp
  ${CMAKE_SOURCE_DIR}/settings/SettingsFilters.cpp
  ${CMAKE_SOURCE_DIR}/settings/BorderRun.cpp
)
