// The car-service game's own menus, as their scenes build them: which level tiles open
// for a stored unlock count, what each tile stores and where it leads, the main menu's
// buttons, and the sound manager that takes every sound id and plays none.
#include "game/levels/standalone_menus.h"

#include <gtest/gtest.h>

#include "content/scenes/standalone_scenes.h"
#include "engine/audio/audio.h"
#include "game/levels/lumo_sound_manager.h"
#include "tests/game/shell/shell_flow_fixture.h"

namespace {

using lumo::GameObject;

// Runs the real menu scenes on the shell's flow fixture, with an empty scene registered under the
// level's name so a tile has somewhere to lead.
class StandaloneMenuTest : public shell_flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        content::level::RegisterStandaloneScenes(nullptr);
        // The level scene comes with the level; here it only has to be reached.
        lumo::SceneManager::Register(Lumo_LevelSelectionManager::kLevelScene, -1, [] {});
    }
    void Enter(const char* scene) {
        lumo::SceneManager::LoadScene(scene);
        Frames(2);
        ASSERT_EQ(lumo::SceneManager::ActiveSceneName(), scene);
    }
    // Tiles and locks are numbered from 0 in their object names. The result of the lookup is used
    // unchecked, so the menu scene must be entered first.
    lumo::Button* Tile(int i) { return At("levelSlidesButtons" + std::to_string(i))->GetComponent<lumo::Button>(); }
    bool LockShown(int i) { return Active("lockImages" + std::to_string(i)); }
};

TEST_F(StandaloneMenuTest, StoredUnlockCountOpensTheFirstTiles) {
    struct Case {
        const char* what;
        int stored;  // -1: no key (a fresh installation)
        int open;
    };
    // A stored 3 opens tiles 0 to 2 and leaves locks on 3 to 9. A missing key opens one tile but a
    // stored 0 opens none, and 12 opens just the ten there are.
    for (const Case& c : {Case{"fresh installation", -1, 1}, Case{"three", 3, 3}, Case{"all ten", 10, 10},
                          Case{"none", 0, 0}, Case{"more than there are", 12, 10}}) {
        SCOPED_TRACE(c.what);
        // Removes the count the case before left, so that -1 really tests a missing key.
        lumo::Prefs::DeleteKey(Lumo_LevelSelectionManager::kUnlockedKey);
        if (c.stored >= 0) lumo::Prefs::SetInt(Lumo_LevelSelectionManager::kUnlockedKey, c.stored);
        Enter("Lumo_LevelSelection");
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Tile(i)->interactable, i < c.open) << "tile " << i;
            EXPECT_EQ(LockShown(i), i >= c.open) << "lock " << i;
        }
        EXPECT_FALSE(Active("loadingScreen"));
    }
}

TEST_F(StandaloneMenuTest, EachTileStoresItsSlotAndLoadsTheLevel) {
    lumo::Prefs::SetInt(Lumo_LevelSelectionManager::kUnlockedKey, 10);
    // The index counts from 1 and the names from 0: index 4 clicks levelSlidesButtons3 and must
    // store 3.
    for (int index = 1; index <= 10; ++index) {
        SCOPED_TRACE(index);
        Enter("Lumo_LevelSelection");
        // Drops what was sent earlier, so the count of one below belongs to this click alone.
        transport->ClearSent();
        Click("levelSlidesButtons" + std::to_string(index - 1));
        EXPECT_EQ(lumo::Prefs::GetInt(Lumo_LevelSelectionManager::kLevelKey, -1), index - 1);
        // The loading screen must be up straight after the click, before the frames in which the
        // scene changes.
        EXPECT_TRUE(Active("loadingScreen"));
        EXPECT_EQ(Sent("ADShowNative", "108"), 1);
        Frames(2);
        EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "Lumo_Gamepaly");
    }
}

// No unlock count is stored here, so the second tile is locked. Its click must neither store a
// slot nor change the scene.
TEST_F(StandaloneMenuTest, LockedTileDoesNothing) {
    Enter("Lumo_LevelSelection");
    Click("levelSlidesButtons1");
    Frames(2);
    EXPECT_FALSE(lumo::Prefs::HasKey(Lumo_LevelSelectionManager::kLevelKey));
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "Lumo_LevelSelection");
}

TEST_F(StandaloneMenuTest, MainMenuButtons) {
    // Enters the menu as if from a paused level: it must set both time and sound going again.
    lumo::Time::SetTimeScale(0);
    lumo::AudioListener::SetPause(true);
    Enter("Lumo_MainMenu");
    EXPECT_EQ(lumo::Time::TimeScale(), 1);
    EXPECT_FALSE(lumo::AudioListener::IsPaused());

    // The capture has to exist before the click, since the opened address is checked through the
    // log.
    lumo::LogCapture log;
    auto* menu = lumo::FindObjectOfType<Lumo_MainMenuManager>();
    menu->packageIdentifier = "city.lumo.test";
    Click("RateUs");
    EXPECT_TRUE(log.Contains(std::string("open URL: ") + StorePage::kDefaultPrefix + "city.lumo.test"));
    Click("Quit");
    // Quit sends its message and leaves the scene standing, so the clicks below still find their
    // buttons.
    EXPECT_EQ(Sent("ADShowQuit", ""), 1);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "Lumo_MainMenu");

    Click("LevelSelection");
    // This click and Home's send different placements, 105 and 108, so each can be counted without
    // clearing in between.
    EXPECT_EQ(Sent("ADShowNative", "105"), 1);
    Frames(2);
    ASSERT_EQ(lumo::SceneManager::ActiveSceneName(), "Lumo_LevelSelection");
    Click("Home");
    EXPECT_EQ(Sent("ADShowNative", "108"), 1);
    Frames(2);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "Lumo_MainMenu");
}

TEST_F(StandaloneMenuTest, SoundManagerTakesEveryIdAndPlaysNone) {
    Enter("Lumo_MainMenu");
    Lumo_SoundManager* first = Lumo_SoundManager::soundInstance.Get();
    ASSERT_NE(first, nullptr);
    // Without clips the silence checked below would prove nothing about the ids.
    ASSERT_NE(first->MainMenu, nullptr) << "the scene gives it clips to play";
    for (int id = 0; id <= 9; ++id) Lumo_SoundManager::PlaySound(NameOfSounds(id));
    Frames(1);
    for (lumo::AudioSource* source : lumo::AudioSource::All()) EXPECT_FALSE(source->IsPlaying()) << source->name();

    // The direct call does play, with the volume and loop it is given, so the silence above is not
    // due to a source that cannot play.
    first->playSound(first->button, 0.4f, true);
    EXPECT_TRUE(first->soundSource->IsPlaying());
    EXPECT_FLOAT_EQ(first->soundSource->volume, 0.4f);
    EXPECT_TRUE(first->soundSource->loop);

    // A later manager is the latest; the first one stays the first for the run.
    GameObject::Create("another")->AddComponent<Lumo_SoundManager>();
    EXPECT_NE(Lumo_SoundManager::Instance.Get(), first);
    EXPECT_EQ(Lumo_SoundManager::soundInstance.Get(), first);
}

}  // namespace
