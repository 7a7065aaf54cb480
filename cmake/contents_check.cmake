# Game and content code sees the engine's render, physics, ui and audio folders through
# their contents pages (render.h, physics.h, ui.h, audio.h), never through the headers
# behind them, so those can be split and merged without touching the game.
#
#   cmake -DROOT=<source folder> -P contents_check.cmake
#
# Fails naming every file and line that includes a header behind a contents page.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "contents check: no source folder at '${ROOT}'")
endif()
set(_pages render physics ui audio)
file(GLOB_RECURSE _files RELATIVE "${ROOT}"
  "${ROOT}/game/*.h" "${ROOT}/game/*.cpp" "${ROOT}/content/*.h" "${ROOT}/content/*.cpp")
list(SORT _files)
set(_failures "")
foreach(_file ${_files})
  file(STRINGS "${ROOT}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"engine/[a-z_]+/[a-z_]+\\.h\"")
  foreach(_line ${_includes})
    string(REGEX MATCH "engine/([a-z_]+)/([a-z_]+)\\.h" _path "${_line}")
    set(_folder "${CMAKE_MATCH_1}")
    set(_header "${CMAKE_MATCH_2}")
    if(_folder IN_LIST _pages AND NOT _header STREQUAL _folder)
      list(APPEND _failures "${_file}: ${_path} (include engine/${_folder}/${_folder}.h)")
    endif()
  endforeach()
endforeach()
if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "contents check: headers behind a contents page:\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "contents check: ${_count} game and content files include only contents pages")
