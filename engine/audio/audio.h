#pragma once
// engine/audio: clips, sources, the listener; a null back end and the sound device.
#include "engine/audio/audio_clip.h"    // AudioClip: WAV and OGG decoding, length
#include "engine/audio/audio_source.h"  // AudioSource, AudioListener (volume, global pause)
#include "engine/audio/audio_system.h"  // AudioSystem: device or null back end, mixing
