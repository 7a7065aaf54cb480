#pragma once
// engine/core: the object model and the frame loop.
#include "engine/core/engine.h"   // Engine::Step, phase hooks, messages by name, Reset
#include "engine/core/log.h"      // Log, LogCapture
#include "engine/core/math.h"     // Vec2, Vec3, Quat, Color, Mat4
#include "engine/core/object.h"   // Object, Ref<T>, Component, Transform, GameObject, BuildScope
#include "engine/core/random.h"   // Random (seedable)
#include "engine/core/scene.h"    // Scene, SceneManager
#include "engine/core/screen.h"   // Screen, Rect
