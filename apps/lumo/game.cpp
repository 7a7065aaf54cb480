/*
 * Applies the options to the engine, loads the first scene and passes each frame to the
 * play-testing session. Boot puts the settings in place before content registers and the scene
 * loads; Shutdown ends the tools before it saves the store.
 */
#include "apps/lumo/game.h"

#include <cstdio>

#include "apps/lumo/playtest/session.h"
#include "content/content.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"

namespace lumo_app {

bool Boot(const Options& opt) {
    lumo::SetResourceRoot(opt.resourceDir);
    lumo::Random::Seed(opt.seed);
    // The dereference relies on ParseOptions having refused a --clock text that does not parse.
    if (!opt.clock.empty()) lumo::WallClock::Set(*lumo::DateTime::Parse(opt.clock));
    lumo::Screen::SetSize(opt.width, opt.height);
    lumo::Prefs::Open(opt.dataDir);
    content::GameOptions game;
    game.channel = opt.channel;
    game.video = opt.video;
    game.lang = opt.lang;
    game.headless = opt.headless;
    content::RegisterAll(game);
    if (opt.scene.empty()) return lumo::SceneManager::LoadScene(content::kBootSceneIndex);
    return lumo::SceneManager::LoadScene(opt.scene);
}

void Frame(double realSeconds) { playtest::StepFrame(realSeconds); }

void StopTools() {
    playtest::StopAutoplay();
    playtest::StopRecording();
    std::fflush(stdout);
}

void Shutdown() {
    StopTools();
    lumo::Prefs::Save();
}

}  // namespace lumo_app
