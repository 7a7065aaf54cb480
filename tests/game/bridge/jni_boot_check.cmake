# The game chooses the Java channel layer at start: `lumo --channel jni:CLASS` boots with
# it and talks to the test channel layer; a class that is not there is one line and the
# game runs on without a channel layer.
function(run_lumo channel out_var)
  file(REMOVE_RECURSE "${DATA_DIR}")
  # A player who accepted the privacy policy before, so the boot goes on to the start screen.
  file(WRITE "${DATA_DIR}/prefs.json"
    "{\"values\": {\"Agree to the privacy policy\": {\"text\": \"Agreed\"}}, \"version\": 1}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env CLASSPATH=${JAR}
      "${LUMO}" --headless --seconds 1 --data-dir "${DATA_DIR}" --channel "${channel}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
  file(REMOVE_RECURSE "${DATA_DIR}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lumo --channel ${channel} exited with ${rc}:\n${out}${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_lumo("jni:city.lumo.app.LumoPlayer" log)
foreach(pattern
    "bridge: JNI channel layer through city.lumo.app.LumoPlayer.currentActivity"
    "Cell: onReady , parame:  ="
    "Cell: onChannelInfo , parame:  =")
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "lumo --channel jni: log lacks /${pattern}/:\n${log}")
  endif()
endforeach()
foreach(pattern "native call 'onReady' failed" "native call 'onChannelInfo' failed" "channel simulator")
  if(log MATCHES "${pattern}")
    message(FATAL_ERROR "lumo --channel jni: log has /${pattern}/:\n${log}")
  endif()
endforeach()

run_lumo("jni:no.such.Player" log)
if(NOT log MATCHES "JNI channel layer unavailable, running without one: no player class no.such.Player")
  message(FATAL_ERROR "lumo --channel jni:no.such.Player did not say why:\n${log}")
endif()
message(STATUS "lumo --channel jni: boots with the Java channel layer; a missing class falls back to none")
