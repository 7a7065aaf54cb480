#pragma once
// engine/time: frame time and time scale, the wall clock, timed routines and delayed calls.
#include "engine/time/game_time.h"   // Time
#include "engine/time/routine.h"     // Routine, WaitForSeconds, WaitForSecondsRealtime, NextFrame, ...
#include "engine/time/wall_clock.h"  // WallClock, DateTime
