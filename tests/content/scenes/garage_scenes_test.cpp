// The garage's cars in the real menu scene and the free drive in the real city, from
// content/shops/garage.json.
#include "content/scenes/garage_scene.h"

#include "content/scenes/shell_scenes.h"
#include "content/shops/garage_data.h"
#include "content/ui/shop_layouts.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/levels/free_drive.h"
#include "game/levels/game_panel.h"
#include "game/rewards/garage_panel.h"
#include "game/shell/scene_scripts.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace rewards_test {
namespace {

// Keeps the parsed garage list beside the registered scenes, so the tests compare the scenes with
// the file's own entries and not with numbers copied here.
class GarageScenesTest : public RewardTest {
protected:
    // The layouts and scenes must be registered before Enter can load one. A refused garage file
    // fails the assertion here, and GoogleTest then skips the test's body.
    void SetUp() override {
        RewardTest::SetUp();
        content::shell::RegisterShopLayouts();
        content::shell::RegisterFlowScenes(&content::shops::DressMenuScene);
        content::shops::RegisterFreeDriveScene({});
        std::string error;
        auto loaded = content::shops::LoadGarage(error);
        ASSERT_TRUE(loaded) << error;
        cars = *loaded;
    }
    // Gives the switch three frames before it checks the active scene. A failed assertion leaves
    // this helper but not the test that called it, so the tests check for null what they look up
    // afterwards.
    void Enter(const std::string& scene) {
        lumo::SceneManager::LoadScene(scene);
        Frames(3);
        ASSERT_EQ(lumo::SceneManager::ActiveSceneName(), scene);
    }
    std::vector<content::shops::GarageCar> cars;
};

TEST_F(GarageScenesTest, TheMenuSceneListsTheGaragesCarsWithOnlyTheFirstOut) {
    Enter("MenuScene");
    auto* menu = lumo::FindObjectOfType<MenuScene>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->bikeItems.size(), cars.size());
    // The menu keeps the file's order: item i is named after i and must carry the id and price of
    // entry i.
    for (size_t i = 0; i < cars.size(); ++i) {
        auto* bike = dynamic_cast<BikeItem*>(menu->bikeItems[i].Get());
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->gameObject()->name(), "bikeItems" + std::to_string(i));
        EXPECT_EQ(bike->id, cars[i].id);
        EXPECT_EQ(bike->price, cars[i].price);
        EXPECT_EQ(bike->gameObject()->ActiveSelf(), i == 0);
    }
    EXPECT_EQ(cars[0].id, 0);
    EXPECT_EQ(cars[0].price, 0);
}

TEST_F(GarageScenesTest, TheFreeDriveIsInTheCarInUseOrTheFirstCarForAnIdNoLongerSold) {
    ASSERT_GE(cars.size(), 3u);
    const content::shops::GarageCar* last = &cars.back();
    // 9999 is an id no car has, so the first entry is expected for it. The cast gives both pairs
    // the same type, without which the braced list could not be deduced.
    for (auto [stored, expected] : {std::pair{last->id, last}, std::pair{9999, (const content::shops::GarageCar*)&cars[0]}}) {
        SCOPED_TRACE(stored);
        // Stored before the scene is entered, so the car is chosen from it. The second pass loads
        // the same scene again and must choose afresh.
        lumo::Prefs::SetInt("CurrentBikeNum", stored);
        Enter("FreeDrive");
        lumo::GameObject* car = lumo::GameObject::Find("PlayerCar");
        ASSERT_NE(car, nullptr);
        EXPECT_FLOAT_EQ(car->GetComponent<lumo::Rigidbody>()->Mass(), expected->model.mass);
        EXPECT_FLOAT_EQ(car->GetComponent<lumo::Vehicle>()->Settings().maxSpeedKmh, expected->model.topSpeedKmh);
        EXPECT_FLOAT_EQ(car->GetComponent<lumo::Vehicle>()->Settings().maxSteerAngle, expected->model.steerAngle);
    }
}

TEST_F(GarageScenesTest, TheFreeDriveRunsWithoutAClockAndItsPauseHoldsItAndLeadsHome) {
    Enter("FreeDrive");
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Active("GamePanel/accelBtn"));
    EXPECT_FALSE(Active("GamePanel/timeText"));
    // The level HUD's own pause button stays hidden; the one on the free drive's canvas takes its
    // place.
    EXPECT_FALSE(Active("GamePanel/pauseBtn"));
    EXPECT_TRUE(Active("FreeDriveCanvas/pauseBtn"));
    EXPECT_FALSE(Active("FreeDriveCanvas/pauseDialogue"));

    // The car moves on the gas, and the pedals set its drag as in a level.
    lumo::GameObject* car = lumo::GameObject::Find("PlayerCar");
    lumo::Rigidbody* body = car->GetComponent<lumo::Rigidbody>();
    lumo::Vec3 start = car->transform()->Position();
    lumo::Input::Key(lumo::KeyCode::W, true);
    RunFor(2);
    EXPECT_FLOAT_EQ(body->Drag(), GamePanel::kDriveDrag);
    lumo::Input::Key(lumo::KeyCode::W, false);
    // One frame lets the released key reach the pedals before the drag is read.
    Frames(1);
    EXPECT_FLOAT_EQ(body->Drag(), GamePanel::kCoastDrag);
    EXPECT_GT((car->transform()->Position() - start).Length(), 3.0f);

    Click("FreeDriveCanvas/pauseBtn");
    Frames(1);
    EXPECT_TRUE(Active("FreeDriveCanvas/pauseDialogue"));
    // A time scale of 0 is what holds the drive, while frames still run and the dialog's buttons
    // still answer.
    EXPECT_EQ(lumo::Time::TimeScale(), 0.0f);
    Click("pauseDialogue/resumeBtn");
    Frames(1);
    EXPECT_FALSE(Active("FreeDriveCanvas/pauseDialogue"));
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);

    // Escape must open the same dialog as the button. Press and release each get a frame, so the
    // key is seen to go down.
    lumo::Input::Key(lumo::KeyCode::Escape, true);
    Frames(1);
    lumo::Input::Key(lumo::KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(Active("FreeDriveCanvas/pauseDialogue"));
    Click("pauseDialogue/homeBtn");
    Frames(3);
    EXPECT_EQ(lumo::SceneManager::ActiveSceneName(), "MenuScene");
    // Home was chosen while time stood still, so leaving must also set the scale back, or the menu
    // would start frozen.
    EXPECT_EQ(lumo::Time::TimeScale(), 1.0f);
    // Lets the menu run for over a second, so a level HUD that came up late would be caught too.
    RunFor(1.2);
    EXPECT_FALSE(IsOpen("GamePanel"));
}

TEST_F(GarageScenesTest, AGarageFileWithAFaultIsRefusedNamingTheField) {
    using nlohmann::json;
    // A complete entry in which only id and price vary, so a case is refused for what it changes
    // and not for a field left out.
    auto car = [](int id, int price) {
        return json{{"id", id},         {"price", price}, {"shape", "sedan"}, {"length", 4.4}, {"width", 1.8},
                    {"height", 1.4},    {"paint", "#ff0000"}, {"cabin", "#222222"}, {"mass", 1300},
                    {"topSpeed", 130}, {"steer", 35}};
    };
    json badShape = car(1, 100);
    badShape["shape"] = "rocket";
    struct Case {
        json cars;
        const char* error;
    };
    // Ids must be unique, and id 0 must exist and be free. A repeated id is reported at the later
    // entry: for ids 0, 1, 1 that is cars[2].
    const Case cases[] = {
        {json::array({car(0, 0), car(1, 100), car(1, 200)}), "g.json: cars[2].id: is used twice"},
        {json::array({car(1, 100)}), "g.json: cars: has no car with id 0"},
        {json::array({car(0, 50)}), "g.json: cars[0].price: must be"},
        {json::array({car(0, 0), badShape}), "g.json: cars[1].shape: unknown shape \"rocket\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(content::shops::ParseGarage(json{{"cars", c.cars}}, "g.json", error));
        // Searches for the text instead of comparing it whole, because the price case gives just
        // the start of its message.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // Car 0 is written second here. Id 3 is found by its id, and id 8, which no car has, falls
    // back to the car with id 0, not to the first one written.
    auto good = content::shops::ParseGarage(json{{"cars", json::array({car(3, 10), car(0, 0)})}}, "g.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(content::shops::GarageCarById(*good, 3)->price, 10);
    EXPECT_EQ(content::shops::GarageCarById(*good, 8)->id, 0);
}

}  // namespace
}  // namespace rewards_test
