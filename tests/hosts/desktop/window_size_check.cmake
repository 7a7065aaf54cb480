# A window comes back at its last size: a run asked for 800x600 stores that size, a run
# without --size opens at it (and so stores it again, rather than the default), and a run
# with --size replaces it. Uses SDL's offscreen driver, so no display is needed.
file(REMOVE_RECURSE "${DATA_DIR}")
function(run_lumo)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${LUMO}" --seconds 0.2 --data-dir "${DATA_DIR}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lumo ${ARGN} exited with ${rc}:\n${out}${err}")
  endif()
endfunction()
function(expect_size w h what)
  file(READ "${DATA_DIR}/prefs.json" store)
  string(JSON got_w GET "${store}" values WindowWidth int)
  string(JSON got_h GET "${store}" values WindowHeight int)
  if(NOT got_w EQUAL ${w} OR NOT got_h EQUAL ${h})
    message(FATAL_ERROR "${what}: stored ${got_w}x${got_h}, want ${w}x${h}")
  endif()
endfunction()
run_lumo(--size 800x600)
expect_size(800 600 "after --size 800x600")
run_lumo()
expect_size(800 600 "after a run without --size")
run_lumo(--size 640x480)
expect_size(640 480 "after --size 640x480")
file(REMOVE_RECURSE "${DATA_DIR}")
message(STATUS "window size remembered")
