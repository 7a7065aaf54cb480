#pragma once
// engine/physics: rigid bodies, colliders, trigger volumes, ray casts and overlaps, the
// capsule mover and the car.
//
// Design notes (the trade-offs, in one place):
// - Everything is a component. A Collider on an object (or under it) with a Rigidbody moves
//   with that body; a Collider with no Rigidbody above it is static geometry that the game
//   may still move through its Transform. Each physics step first reads every static,
//   kinematic and character pose from the Transforms, then steps the world, then writes the
//   dynamic bodies' poses back. Moving a dynamic body's Transform teleports the body.
// - One fixed step runs per engine fixed step (1/50 s), after every FixedUpdate. With time
//   scale 0 no step runs: bodies stand still and no trigger calls are made.
// - Trigger volumes use an exact shape test (not bounding boxes) against every collider
//   that has a Rigidbody or is a CharacterController; two static colliders never meet.
//   A pair is entered on the first step it overlaps, stays on each later step, and exits
//   on the first step it no longer does, or at once when either collider is disabled,
//   deactivated or destroyed. Calls go to the enabled components of both objects (and of
//   each side's Rigidbody object when the collider sits on a child); a disabled component
//   hears nothing. Inactive objects get nothing; an object destroyed this frame still hears
//   this frame's steps, but not the exit caused by its own removal.
// - Contacts: when two solid colliders start touching (at least one of them on a dynamic
//   body), both sides get OnCollisionEnter once, with the other collider, its body and the
//   closing speed just before the hit; a contact lasts while Bullet keeps any point for
//   the pair, so resting and sliding do not begin again. Disabling a collider ends its
//   contacts silently; enabled again while touching, it begins anew.
// - Events of a step (trigger enter, stay, exit, then contact begins, in creation order of
//   the colliders) are gathered into buffers the world reuses, and delivered once all are
//   known, so a steady step allocates nothing and a handler cannot disturb the gathering.
// - Drag is the usual game-engine drag: each step v *= 1 / (1 + drag * dt), so drag 3 takes
//   a free body to about 5 % of its speed in one second and drag 0.05 keeps about 95 %.
// - Order is deterministic: bodies, colliders, triggers and vehicles are processed in
//   creation order, and the world is rebuilt from scratch by Engine::Reset.
// - Reparenting a collider under another Rigidbody takes effect when the collider or the
//   body is next enabled. Contacts between bodies use the layer of the body's own object.
// - Pointers in a RaycastHit or an OverlapSphere result are valid until the end of the
//   frame (objects are freed there); keep a Ref<Collider> to hold one longer.
#include "engine/physics/character_controller.h"  // CharacterController: the capsule mover
#include "engine/physics/collider.h"              // Collider, Box/Sphere/Capsule/MeshCollider
#include "engine/physics/collision.h"             // LayerMask, ForceMode, RaycastHit, Collision
#include "engine/physics/queries.h"               // Physics: ray casts, overlaps, gravity, layer pairs
#include "engine/physics/rigidbody.h"             // Rigidbody, RigidbodyConstraints
#include "engine/physics/vehicle.h"               // Vehicle, its driver input and wheels
