#pragma once
// Chooses the run's channel layer at start from one setting text:
//   "jni" or "jni:CLASS"   the Java channel layer through JNI (jni_transport.h)
//   any other name         the channel simulator with content/channels/<name>.json
//   empty                  the build's default (CMake's LUMO_CHANNEL, "test" unless set)
#include <string>

// The build's default setting text.
const char* DefaultChannelLayer();
// `video` (ok, fail, never) only matters to the simulator.
void InstallChannelLayer(const std::string& channel, const std::string& video);
