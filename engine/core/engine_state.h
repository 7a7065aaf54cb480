#pragma once
// Internal to the engine core: the global object store and frame state.
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace lumo {

struct PostedMessage { std::string object, method, arg; };

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::unordered_map<GameObject*, size_t> objectIndex;
    // One list per sweep (Update, FixedUpdate, LateUpdate), each in creation order. A
    // component whose sweep method turns out to be the empty one leaves that list: its
    // slot is cleared during the sweep and the list compacted at the end of the frame.
    std::vector<Component*> sweeps[3];
    bool sweepsDirty = false;
    std::vector<Component*> startQueue;
    std::vector<Component*> scratchStart;     // reused buffer: no allocation per frame
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> destroyComponentQueue;
    std::vector<Component*> buildPending;
    int buildDepth = 0;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;

    std::mutex inboxMutex;
    std::vector<PostedMessage> inbox;
    std::vector<PostedMessage> inboxWork;
    Engine::InboxObserver inboxObserver;

    std::array<std::function<void()>, size_t(Phase::Count)> phases;
    std::vector<std::function<void()>> resetHooks;
    long frame = 0;
    // Objects made and freed, components woken, enabled, disabled and started, delayed
    // calls run, so far (Engine::EventCount).
    long eventCount = 0;
    bool inFrame = false;
    double fixedAccumulator = 0;
};

EngineState& State();
// Brings a component's enabled/awake state in line with its object's.
void UpdateLive(Component* c);
void FreeQueued();
// Destroys the active scene's roots (and the persistent ones if asked), in a few passes for
// objects created by teardown callbacks; false when some were still being created.
bool DestroyScenes(bool includePersistent);

}  // namespace lumo
