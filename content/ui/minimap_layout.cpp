#include "content/ui/minimap_layout.h"

#include "content/ui/shell_style.h"
#include "engine/ui/ui.h"
#include "game/levels/minimap.h"

namespace content::level {

using namespace content::shell;

namespace {

constexpr float kFrameSize = 300;
constexpr float kInnerSize = 264;    // the dark disc inside the rim
constexpr float kArrowSize = 46;
constexpr float kMarkerSize = 46;
constexpr lumo::Vec2 kPlace{190, -330};  // from the top-left corner, under the level badge

// What the rim shows, in world units: about two blocks of the street grid. Places further
// off stay on the rim, fading, up to the far distance, so the way to the next stop always
// shows.
constexpr float kRadarDistance = 60;
constexpr float kFarDistance = 320;
constexpr float kFarOpacity = 0.55f;

}  // namespace

lumo::GameObject* BuildMiniMap(lumo::Transform* canvas) {
    lumo::GameObject* root = Node(canvas, "mapCanvasControllerTranform", kTopLeft, kPlace, {kFrameSize, kFrameSize});
    PictureNode(root->transform(), "frame", "radar_frame", kCenter, {0, 0}, {kFrameSize, kFrameSize});
    lumo::GameObject* inner = Node(root->transform(), "InnerMap", kCenter, {0, 0}, {kInnerSize, kInnerSize});
    inner->AddComponent<InnerMap>();
    // Under the markers: the streets (filled in by the scene from the city's roads).
    Fill(inner->transform(), "Streets")->AddComponent<RadarStreets>()->markerSize = kMarkerSize;
    lumo::GameObject* group = Fill(inner->transform(), "MarkerGroup");
    group->AddComponent<MarkerGroup>();
    // After the inner map, so the car is drawn over the places it stands on.
    lumo::Image* arrow = PictureNode(root->transform(), "MapArrow", "radar_arrow", kCenter, {0, 0}, {kArrowSize, kArrowSize});
    arrow->gameObject()->AddComponent<MapArrow>();

    auto* map = root->AddComponent<MapCanvasController>();
    map->radarDistance = kRadarDistance;
    map->maxRadarDistance = kFarDistance;
    map->hideOutOfRadius = false;
    map->useOpacity = true;
    map->minimalOpacity = kFarOpacity;
    return root;
}

MapMarker* AddMapMarker(lumo::GameObject* obj, MapPlace place) {
    const char* picture = "marker_destination";
    switch (place) {
        case MapPlace::WashStation: picture = "marker_wash"; break;
        case MapPlace::PickUp: picture = "marker_pick"; break;
        case MapPlace::DropOff: picture = "marker_drop"; break;
        case MapPlace::Destination: picture = "marker_destination"; break;
    }
    return MapMarker::Attach(obj, Picture(picture), kMarkerSize);
}

}  // namespace content::level
