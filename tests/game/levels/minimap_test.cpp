// The radar: where a marker lands for its distance and the map's settings, how it fades,
// the faults of the scene (no map, two maps, missing parts, distances the wrong way
// round), and which of map and arrow turns with the car.
#include "game/levels/minimap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;
using lumo::Vec3;

// Checks the radar by building a small map canvas around a fixed car, hanging markers on places at
// known offsets and reading back the position, alpha and rotation of their images. World x becomes
// map x and world z becomes map y, scaled so that the radar distance falls on kReach. Marker
// images are made and moved as frames run, so a test changes the scene, steps a frame or more and
// then compares. Maps must exist before a marker's first frames, since a marker that finds no
// single controller removes its own object.
constexpr float kInnerSize = 200;   // radius 100
constexpr float kMarkerSize = 10;   // so a marker on the rim sits at 95
// Half the inner map less half a marker, 200 / 2 - 10 / 2 = 95, which keeps a whole marker inside
// the disc. Change it together with the two sizes above.
constexpr float kReach = 95;

// Shares one car between the maps a test builds. It stands away from the origin, so a marker
// placed by its world position instead of its offset from the car lands wrong.
class MiniMapTest : public lumo::test::EngineTest {
protected:
    // A map as the level's canvas holds it, the player's car standing at (100, 0, -50).
    MapCanvasController* BuildMap(const std::string& name = "map") {
        // The inner map, marker group and arrow are made before the controller, because the
        // controller looks for them among its children; MissingPartsAreNamed shows it complaining
        // as soon as it is added.
        lumo::BuildScope scope;
        GameObject* canvas = lumo::CreateCanvas(name + "Canvas");
        GameObject* root = lumo::CreateUIObject(name, canvas->transform());
        lumo::GetRect(root)->SetSizeDelta({240, 240});
        GameObject* inner = lumo::CreateUIObject("InnerMap", root->transform());
        lumo::GetRect(inner)->SetSizeDelta({kInnerSize, kInnerSize});
        inner->AddComponent<InnerMap>();
        GameObject* group = lumo::CreateUIObject("MarkerGroup", inner->transform());
        lumo::GetRect(group)->SetSizeDelta({kInnerSize, kInnerSize});
        group->AddComponent<MarkerGroup>();
        lumo::CreateUIObject("MapArrow", root->transform())->AddComponent<MapArrow>();
        auto* map = root->AddComponent<MapCanvasController>();
        // A second map in the same test reuses the car, so both follow the same object.
        if (!player) {
            player = GameObject::Create("Player");
            player->transform()->SetPosition(kPlayer);
        }
        map->playerTransform = player->transform();
        return map;
    }
    // Takes an offset from the car in world units. The marker component sits on the place itself,
    // while its image is a separate object under the map's MarkerGroup.
    MapMarker* Marker(Vec3 offset) {
        GameObject* place = GameObject::Create("place");
        place->transform()->SetPosition(kPlayer + offset);
        auto sprite = lumo::Sprite::Create(lumo::Texture::Solid(4, 4, lumo::Color::White()));
        return MapMarker::Attach(place, sprite, kMarkerSize);
    }
    // Local to the marker group, so (0, 0) is the car and the numbers do not depend on where the
    // canvas puts the map.
    static lumo::Vec2 Place(MapMarker* m) {
        Vec3 p = m->MarkerImage()->transform()->LocalPosition();
        return {p.x, p.y};
    }
    static float Alpha(MapMarker* m) { return m->MarkerImage()->color.a; }

    static constexpr Vec3 kPlayer{100, 0, -50};
    GameObject* player = nullptr;
};

// Each row sets the map's settings afresh and gets its own marker. At the default radar distance
// of 10 one world unit is 9.5 map units.
TEST_F(MiniMapTest, PlacesAndFadesMarkersByDistance) {
    struct Case {
        const char* what;
        bool hideOutOfRadius;
        float maxRadarDistance;
        float scale;
        Vec3 offset;  // from the car; height must not count
        bool shown;
        lumo::Vec2 at;
        float alpha;
    };
    // Row two, (3, 9, 4), is 5 away on the ground and lands at (28.5, 38); with height it would be
    // about 10.3 away and hidden. In row three, scale 2 stretches the radar to 20, so 15 lands at
    // 0.75 of 95. Fading runs from 10 to 20: 15 gives (20 - 15) / 10 = 0.5, while 19 would give
    // 0.1 and is raised to 0.3.
    const Case cases[] = {
        {"defaults: 12 away is beyond the rim", true, 10, 1, {12, 0, 0}, false, {}, 0},
        {"defaults: 5 away is halfway out", true, 10, 1, {3, 9, 4}, true, {0.6f * kReach / 2, 0.8f * kReach / 2}, 1},
        {"scale widens the radar", true, 10, 2, {0, 0, 15}, true, {0, 0.75f * kReach}, 1},
        {"15 of 10..20 sits on the rim, half faded", false, 20, 1, {0, 0, 15}, true, {0, kReach}, 0.5f},
        {"19 of 10..20 is raised to the least opacity", false, 20, 1, {-19, 0, 0}, true, {-kReach, 0}, 0.3f},
        {"21 is past the far distance", false, 20, 1, {0, 0, -21}, false, {}, 0},
    };
    MapCanvasController* map = BuildMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->hideOutOfRadius = c.hideOutOfRadius;
        map->maxRadarDistance = c.maxRadarDistance;
        map->scale = c.scale;
        MapMarker* marker = Marker(c.offset);
        Frames(1);
        ASSERT_NE(marker->MarkerImage(), nullptr);
        EXPECT_EQ(marker->MarkerImage()->transform()->Parent(), map->MarkerGroup()->transform());
        ASSERT_EQ(marker->isVisible(), c.shown);
        // A hidden marker's place and alpha are left open; the zeros in those rows are fillers.
        if (c.shown) {
            EXPECT_NEAR(Place(marker).x, c.at.x, 1e-3f);
            EXPECT_NEAR(Place(marker).y, c.at.y, 1e-3f);
            EXPECT_NEAR(Alpha(marker), c.alpha, 1e-4f);
        }
        // The frame after Destroy lets the marker go before the next row, so that no row has
        // another marker on the map.
        GameObject::Destroy(marker->gameObject());
        Frames(1);
    }
}

// With both distances equal, the fading range has no width. The setting is reported only once a
// marker lies beyond the radar, so 5 away logs nothing and 12 away does.
TEST_F(MiniMapTest, FarDistanceNotBeyondTheRadarIsReportedAndTheMarkerStays) {
    lumo::LogCapture log;
    MapCanvasController* map = BuildMap();
    map->hideOutOfRadius = false;
    map->maxRadarDistance = map->radarDistance;
    MapMarker* marker = Marker({5, 0, 0});
    Frames(1);
    ASSERT_TRUE(marker->isVisible());
    EXPECT_FALSE(log.Contains(MapCanvasController::kMaxDistanceError));

    marker->transform()->SetPosition(kPlayer + Vec3{0, 0, 12});
    // Three frames with the same wrong setting must give one message, not one per frame.
    Frames(3);
    EXPECT_EQ(log.Count(MapCanvasController::kMaxDistanceError), 1);
    EXPECT_TRUE(marker->isVisible());
    // Still 5 / 10 * 95 = 47.5 to the east, the place from before the move; the new offset would
    // have put it on the north axis.
    EXPECT_NEAR(Place(marker).x, kReach / 2, 1e-3f);
    EXPECT_NEAR(Place(marker).y, 0, 1e-3f);
}

// The ground offset is zero and has no direction, so dividing by its length would give NaN. The
// height of 30 must not push the marker out of the radar of 10 either.
TEST_F(MiniMapTest, MarkerStraightAboveTheCarIsAtTheCentre) {
    BuildMap();
    MapMarker* marker = Marker({0, 30, 0});
    Frames(1);
    ASSERT_TRUE(marker->isVisible());
    EXPECT_FLOAT_EQ(Place(marker).x, 0);
    EXPECT_FLOAT_EQ(Place(marker).y, 0);
}

// The isActive flag is given a frame to work, but deactivating the object has to hide the image at
// once. Showing it again may take a frame.
TEST_F(MiniMapTest, IsActiveAndTheObjectsStateSwitchTheMarker) {
    BuildMap();
    MapMarker* marker = Marker({5, 0, 0});
    Frames(1);
    ASSERT_TRUE(marker->isVisible());
    marker->isActive = false;
    Frames(1);
    EXPECT_FALSE(marker->isVisible());
    marker->isActive = true;
    Frames(1);
    EXPECT_TRUE(marker->isVisible());

    marker->gameObject()->SetActive(false);
    EXPECT_FALSE(marker->isVisible());
    marker->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(marker->isVisible());

    // The image hangs under the marker group, not under the place, so destroying the place does
    // not take it along through the hierarchy. The Ref turns false once the image is really gone.
    lumo::Ref<GameObject> image(marker->MarkerImage()->gameObject());
    GameObject::Destroy(marker->gameObject());
    Frames(2);
    EXPECT_FALSE(image) << "the marker's image goes with it";
}

TEST_F(MiniMapTest, WithoutTheCarNothingMoves) {
    MapCanvasController* map = BuildMap();
    MapMarker* marker = Marker({5, 0, 0});
    Frames(1);
    // Only the map's reference is dropped; the car object itself stays in the scene.
    map->playerTransform.Reset();
    marker->isActive = false;
    marker->transform()->SetPosition(kPlayer + Vec3{0, 0, 2});
    Frames(2);
    EXPECT_TRUE(marker->isVisible());
    // Both changes are ignored: isActive = false would have hidden the marker, and the new offset
    // would have put it at (0, 19) instead of 47.5 to the east.
    EXPECT_NEAR(Place(marker).x, kReach / 2, 1e-3f);
}

// The block without a map has to come first, because the maps built in the second block stay in
// the scene until the test ends.
TEST_F(MiniMapTest, OneControllerRule) {
    {
        SCOPED_TRACE("no map: the marker removes its object");
        lumo::LogCapture log;
        MapMarker* marker = Marker({5, 0, 0});
        // Watches the place through a Ref, since the raw marker pointer is no longer usable once
        // the object has removed itself.
        lumo::Ref<GameObject> place(marker->gameObject());
        Frames(2);
        EXPECT_TRUE(log.Contains(MapCanvasController::kNoController));
        EXPECT_FALSE(place);
        EXPECT_EQ(GameObject::Find("Marker", true), nullptr) << "no stray image either";
    }
    {
        SCOPED_TRACE("two maps: none is used");
        lumo::LogCapture log;
        BuildMap("map");
        BuildMap("otherMap");
        // Having two controllers makes Instance() return null instead of either one, so the marker
        // below fares as it does with no map.
        EXPECT_EQ(MapCanvasController::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(MapCanvasController::kTooManyControllers));
        MapMarker* marker = Marker({5, 0, 0});
        lumo::Ref<GameObject> place(marker->gameObject());
        Frames(2);
        EXPECT_FALSE(place);
    }
}

// No frame is run: the messages come while the controller is being added. They are compared as
// text, so a changed wording has to be changed here too.
TEST_F(MiniMapTest, MissingPartsAreNamed) {
    lumo::LogCapture log;
    GameObject* canvas = lumo::CreateCanvas("Canvas");
    lumo::CreateUIObject("map", canvas->transform())->AddComponent<MapCanvasController>();
    EXPECT_TRUE(log.Contains("InnerMap component is missing from children"));
    EXPECT_TRUE(log.Contains("MapArrow component is missing from children"));
    EXPECT_TRUE(log.Contains("MerkerGroup component is missing. It must be a child of InnerMap"));
}

TEST_F(MiniMapTest, MarkerWithoutPictureIsNamedAndStillPlaced) {
    lumo::LogCapture log;
    BuildMap();
    MapMarker* marker = Marker({5, 0, 0});
    // Taken away before the first frame, which is when the image is made and the missing sprite is
    // noticed.
    marker->markerSprite.reset();
    Frames(1);
    EXPECT_TRUE(log.Contains(MapMarker::kMissingSprite));
    EXPECT_EQ(std::string(MapMarker::kMissingSprite), " Please, specify the marker sprite.");
    EXPECT_TRUE(marker->isVisible());
}

TEST_F(MiniMapTest, RotateMapTurnsTheMapElseTheArrow) {
    MapCanvasController* map = BuildMap();
    player->transform()->SetEulerAngles({0, 90, 0});  // heading east (+x)
    MapMarker* ahead = Marker({5, 0, 0});
    // The direction a UI object's top points to: (0, 1) is upright, (1, 0) a quarter turn
    // clockwise and (-1, 0) a quarter turn the other way.
    auto up = [](lumo::Transform* t) { return t->Rotation() * Vec3{0, 1, 0}; };
    lumo::Transform* arrow = map->mapArrow->transform();
    lumo::Transform* root = map->transform();

    Frames(1);  // north up: the arrow points east, the map stays
    EXPECT_NEAR(up(arrow).x, 1, 1e-4f);
    EXPECT_NEAR(up(root).y, 1, 1e-4f);

    // Heading east needs the map turned a quarter counterclockwise, so its top points to -x and
    // the place at +x comes out on top. The marker's image sits inside the turned map and has to
    // be turned back to stay upright.
    map->rotateMap = true;
    Frames(1);  // heading up: the map turns, the arrow and the markers stay upright
    EXPECT_NEAR(up(arrow).y, 1, 1e-4f);
    EXPECT_NEAR(up(root).x, -1, 1e-4f);
    EXPECT_NEAR(up(ahead->MarkerImage()->transform()).y, 1, 1e-4f);
    // The layout is brought up to date first, because the next line compares world positions, not
    // the local ones used elsewhere.
    lumo::GetRect(ahead->MarkerImage()->gameObject())->UpdateLayout();
    Vec3 onScreen = ahead->MarkerImage()->transform()->Position() - root->Position();
    EXPECT_NEAR(onScreen.x, 0, 1e-2f) << "the place ahead of the car shows above the centre";
    EXPECT_GT(onScreen.y, 1);
}

// Unspread, the three would sit about 1.4, 0 and -1 degrees from east, only some 2 map units apart
// on a rim of radius 95, while a marker is 10 wide.
TEST_F(MiniMapTest, MarkersOnTheRimSpreadSoNoneCoversAnother) {
    MapCanvasController* map = BuildMap();
    map->hideOutOfRadius = false;
    // Far enough that places 40 to 60 away are still shown, held on the rim instead of hidden.
    map->maxRadarDistance = 100;
    // Three places far off in nearly the same direction, one on the other side.
    MapMarker* a = Marker({40, 0, 1});
    MapMarker* b = Marker({50, 0, 0});
    MapMarker* c = Marker({60, 0, -1});
    MapMarker* far = Marker({-40, 0, 0});
    Frames(2);
    MapMarker* rim[] = {a, b, c};
    for (MapMarker* m : rim) EXPECT_NEAR(Place(m).Length(), kReach, 1e-3f);  // still on the rim
    // Checks the three pairs once each; the factor 0.99 leaves room for rounding in the spacing.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GE(lumo::Vec2::Distance(Place(rim[i]), Place(rim[j])), kMarkerSize * 0.99f) << i << " " << j;
    EXPECT_NEAR(Place(far).x, -kReach, 1e-3f);  // alone: where its direction puts it
    EXPECT_NEAR(Place(far).y, 0, 1e-3f);
    // The cluster stays round its direction (east).
    EXPECT_GT(Place(b).x, kReach * 0.99f);
}

// Roads are given as two ends in world x and z and a half width, so 1 draws 2 world units wide.
// They are cut at the disc's edge, radius 100, and not at the 95 where markers stop.
TEST_F(MiniMapTest, StreetsAreTheRoadsNearTheCarClippedToTheDisc) {
    MapCanvasController* map = BuildMap();
    GameObject* streetsObj = lumo::CreateUIObject("Streets", map->InnerMapComponent()->transform());
    auto* streets = streetsObj->AddComponent<RadarStreets>();
    // Must match the markers' size, as the streets derive their scale from it; otherwise roads and
    // markers would drift apart on the map.
    streets->markerSize = kMarkerSize;
    // Radar 10 world units at the rim: a road through the car, one 5 east of it running
    // north, and one far away.
    streets->roads = {{{kPlayer.x - 50, kPlayer.z}, {kPlayer.x + 50, kPlayer.z}, 1},
                      {{kPlayer.x + 5, kPlayer.z - 50}, {kPlayer.x + 5, kPlayer.z + 50}, 1},
                      {{kPlayer.x + 500, kPlayer.z}, {kPlayer.x + 600, kPlayer.z}, 1}};
    streets->crossings = {{{kPlayer.x + 5, kPlayer.z}, 1}, {{kPlayer.x + 500, kPlayer.z}, 1}};
    Frames(2);
    // Two roads and the crossing between them; the far road and the far crossing get no piece. The
    // roads come first among the children, which the loop below relies on.
    ASSERT_EQ(streets->ShownPieces(), 3);
    const float k = kReach / 10;  // map units per world unit, as the markers
    float lengths[2];
    for (int i = 0; i < 2; ++i) {
        auto* rect = lumo::GetRect(streetsObj->transform()->GetChild(i)->gameObject());
        lengths[i] = rect->SizeDelta().x;
        EXPECT_NEAR(rect->SizeDelta().y, 2 * k, 1e-3f);  // the road's width at that scale
    }
    EXPECT_NEAR(lengths[0], 200, 1e-2f);  // a diameter of the disc
    // Half a chord by Pythagoras: the road passes 5 * 9.5 = 47.5 from the centre, so the length is
    // 2 * sqrt(10000 - 2256.25), about 176.
    EXPECT_NEAR(lengths[1], 2 * std::sqrt(100.0f * 100 - 5 * k * 5 * k), 1e-2f);
    auto* second = streetsObj->transform()->GetChild(1);
    EXPECT_NEAR(second->LocalPosition().x, 5 * k, 1e-3f);
    // The car drives away: the pieces it no longer needs are hidden.
    player->transform()->SetPosition(kPlayer + Vec3{20, 0, 0});
    Frames(1);
    // The first road still runs under the car, 30 units on to its east end. The second road and
    // the crossing are now 15 away, 142.5 map units, and so off the disc.
    EXPECT_EQ(streets->ShownPieces(), 1);
    // The spare piece is still there as a child, switched off and not destroyed.
    EXPECT_FALSE(streetsObj->transform()->GetChild(1)->gameObject()->ActiveSelf());
}

}  // namespace
