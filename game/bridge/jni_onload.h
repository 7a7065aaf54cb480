#pragma once
// The game library's side of being loaded by Java (System.loadLibrary): JNI_OnLoad in
// jni_onload.cpp, which the app's shared library compiles in (CMake target lumo_jni_onload).
#include <jni.h>

#include "game/bridge/jni_transport.h"

// Adopts the VM that loads the library and resolves the player class with the class loader
// of the Java code loading it (the app's), registering the inbound native method and
// keeping the class for every later transport. A class missing there is one log line: the
// library still loads and the game later runs without a channel layer.
jint JniChannelOnLoad(JavaVM* vm, const JniSettings& settings);
