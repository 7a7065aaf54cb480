# Runs `lumo` (no flags but a short run and a fresh data folder) with no display server
# and no video driver chosen: it must say so in one line, run headless and exit cleanly,
# in real time rather than racing.
file(REMOVE_RECURSE "${DATA_DIR}")
string(TIMESTAMP started "%s")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          "${LUMO}" --seconds 2 --data-dir "${DATA_DIR}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 40)
string(TIMESTAMP finished "%s")
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lumo without a display exited with ${rc}:\n${out}${err}")
endif()
string(REPLACE ";" "," log "${out}${err}")  # the line has a semicolon: not a list separator
string(REGEX MATCHALL "[^\n]*display[^\n]*" lines "${log}")
list(LENGTH lines n)
if(NOT n EQUAL 1 OR NOT err MATCHES "lumo: no display[^\n]*; running headless\n")
  message(FATAL_ERROR "want one line saying there is no display, got ${n}:\n${out}${err}")
endif()
math(EXPR elapsed "${finished} - ${started}")
if(elapsed LESS 1)
  message(FATAL_ERROR "2 s of game ran in ${elapsed} s of real time: the fallback should keep to the clock")
endif()
message(STATUS "no display: one line, headless, ${elapsed} s")
