#pragma once
// engine/render: cameras, meshes, materials, lights, particles, animators, textures.
#include "engine/render/animator.h"        // Animator, Motion: bool-driven transform playback
#include "engine/render/camera.h"          // Camera: projection, viewport, screen <-> world
#include "engine/render/light.h"           // Light (one directional), RenderSettings (ambient)
#include "engine/render/material.h"        // Material, Shader
#include "engine/render/mesh.h"            // Mesh, primitives, Bounds
#include "engine/render/mesh_renderer.h"   // MeshRenderer, CreatePrimitive
#include "engine/render/particle_system.h" // ParticleSystem: CPU particles
#include "engine/render/render_backend.h"  // RenderBackend seam (null or GL)
#include "engine/render/static_batch.h"    // StaticBatcher: static geometry merged per material
#include "engine/render/texture.h"         // Texture, Sprite
