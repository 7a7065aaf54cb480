# Runs `lumo --headless --seconds 2` on an empty data folder and checks its log.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${LUMO}" --headless --seconds 2 --data-dir "${DATA_DIR}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 50)
set(log "${out}${err}")
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lumo --headless exited with ${rc}:\n${log}")
endif()
set(expected
  "Cell: onReady , parame:  ="                         # the receiver announced itself
  "channel simulator: callChannel [{].*\"channelName\":\"test\""  # and the simulator answered
  "\"platform\":\"Pc\"")
foreach(pattern IN LISTS expected)
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "lumo --headless log lacks /${pattern}/:\n${log}")
  endif()
endforeach()
string(REGEX MATCHALL "Cell: onReady" ready "${log}")
list(LENGTH ready n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "onReady was sent ${n} times, not once:\n${log}")
endif()
if(log MATCHES "callChannel: ")
  message(FATAL_ERROR "the receiver rejected the configuration:\n${log}")
endif()
message(STATUS "headless boot: onReady sent once, test configuration answered")
