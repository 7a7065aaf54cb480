// The entry point Java runs when the app loads the game's library. It runs on the Java
// thread that called System.loadLibrary, with the app's class loader in force, the one
// place where the player class can be found before the game loop's native thread runs.
#include "game/bridge/channel_layer.h"
#include "game/bridge/jni_onload.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
#ifdef LUMO_JNI_PLAYER_CLASS
    JniSettings settings;
    settings.playerClass = LUMO_JNI_PLAYER_CLASS;
#else
    // The build's channel layer names the class ("jni:CLASS"); any other default means the
    // app has the default player class.
    JniSettings settings = JniSettingsFromChannel(DefaultChannelLayer()).value_or(JniSettings{});
#endif
    return JniChannelOnLoad(vm, settings);
}
