# The game's profile classes: the skin table, the record snapshot, SaveSystem and the keeper GameDataObj with
# its cloud half.
add_library(profile
  ${CMAKE_CURRENT_LIST_DIR}/game_data_snapshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_data_obj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cloud_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pending_quit_save.cpp
)
target_link_libraries(profile PUBLIC profile_codec host_core host_platform)
