#pragma once
// engine/audio: clips, sources, the listener, the mix; a null back end, and the seam a
// host's sound output plugs into.
#include "engine/audio/audio_clip.h"    // AudioClip: WAV and OGG decoding, length
#include "engine/audio/audio_source.h"  // AudioSource, AudioListener (volume, global pause)
#include "engine/audio/audio_system.h"  // AudioSystem, AudioOutput: mixing, the host's output or null
