#pragma once
// The round radar in the corner of the level: where the marked places (wash station,
// stops, pick-up and drop-off points) lie around the player's car.
//
//   mapCanvasControllerTranform   MapCanvasController (the map's root; turns with the car
//     ...                         when rotateMap is set)
//     InnerMap                    the round area; its half-size is the radar's radius
//       MarkerGroup               holds one "Marker" image per MapMarker
//     MapArrow                    the player's arrow
//
// Any scene object becomes a place on the map with a MapMarker (MapMarker::Attach). Each
// marker makes its image under the marker group when it starts and asks the controller to
// place it every frame; a marker whose isActive is cleared is hidden.
//
// Units: distances are world units on the ground plane (height ignored); radarDistance
// is what the rim shows, both distances are multiplied by scale. Positions on the map are
// the inner map's own units, so a marker on the rim stays wholly inside the circle.
//
// Markers pushed onto the rim are spread along it after every marker has been placed
// (LateUpdate), so two places in about the same direction never hide each other.
//
// RadarStreets, under the inner map, draws the streets around the car from the road data it
// is handed: every road a light band clipped to the disc, every crossing a square, at the
// scale the markers use, so a stop's marker sits on its street; on a turning map they turn
// with it.
//
// One controller per scene, found on first request and kept while it lives. None, or
// more than one, is a scene fault: it is logged and every marker removes its own object,
// as a place that can never be shown has no business in the scene.
#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

class MapMarker;

class InnerMap : public lumo::Component {
public:
    lumo::Ref<lumo::RectTransform> _innerMapRect;
    // Half of the shorter side of the (centred) area, in its own units.
    float getMapRadius();
    bool WantsUpdate() const override { return false; }
};

class MapArrow : public lumo::Component {
public:
    lumo::Ref<lumo::RectTransform> _arrowRect;
    // The arrow image's rotation on the screen (not relative to the turning map).
    void rotate(lumo::Quat rotation);
    bool WantsUpdate() const override { return false; }
};

class MarkerGroup : public lumo::Component {
public:
    lumo::Ref<lumo::RectTransform> _rectTransform;
    lumo::RectTransform* Rect();
    bool WantsUpdate() const override { return false; }
};

class MapCanvasController : public lumo::Component {
public:
    static constexpr const char* kTooManyControllers = "You have more than one MapCanvasController in the scene.";
    static constexpr const char* kNoController =
        "MapCanvasController is missing: add the map object (with a MapCanvasController) to the canvas.";
    static constexpr const char* kMaxDistanceError = "Max radar distance should be bigger than radar distance";

    lumo::Ref<lumo::Transform> playerTransform;  // nothing is drawn while empty
    float radarDistance = 10;                    // world units at the rim, before scale
    bool hideOutOfRadius = true;
    bool useOpacity = true;                      // fade between radarDistance and maxRadarDistance
    float maxRadarDistance = 10;                 // world units, before scale
    bool rotateMap = false;                      // true: the map turns, the arrow points up
    float scale = 1;
    float minimalOpacity = 0.3f;

    lumo::Ref<lumo::RectTransform> mapRect;
    lumo::Ref<InnerMap> innerMap;
    lumo::Ref<MapArrow> mapArrow;
    lumo::Ref<::MarkerGroup> markerGroup;
    float innerMapRadius = 0;

    // The one live controller; null (logged) when there is none or more than one.
    static MapCanvasController* Instance();
    InnerMap* InnerMapComponent() const { return innerMap.Get(); }
    ::MarkerGroup* MarkerGroup() const { return markerGroup.Get(); }

    // Places, fades, shows or hides one marker.
    void checkIn(MapMarker* marker);
    // Distance on the ground plane from the player.
    float distanceToPlayer(lumo::Vec3 position) const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;  // spreads the markers on the rim

    // Map units per world unit inside the rim, as the markers are placed (markerSize: theirs).
    float UnitsPerWorldUnit(float markerSize) const;

private:
    friend class MapMarker;
    friend class RadarStreets;
    struct RimMarker {
        MapMarker* marker;
        float angle;   // radians, on the map
        float radius;  // map units from the centre
        float size;
    };
    std::vector<RimMarker> rim_;  // this frame's, reused
    // Instance() without the log lines, for the markers' frames.
    static MapCanvasController* Lookup(bool report);
    static lumo::Ref<MapCanvasController> _instance;
    bool maxDistanceReported_ = false;
};

// The streets on the radar. Roads and crossings are plan points (x east, z north) and
// half-widths in world units; content hands them over from the city's road data.
class RadarStreets : public lumo::Component {
public:
    struct Road {
        lumo::Vec2 a, b;
        float halfWidth;
    };
    struct Crossing {
        lumo::Vec2 at;
        float halfWidth;
    };
    std::vector<Road> roads;
    std::vector<Crossing> crossings;
    float markerSize = 6.5f;  // the markers' size, for the scale they are placed at
    lumo::Color color{0.78f, 0.84f, 0.95f, 0.5f};
    float minWidth = 3;       // map units: a lane stays visible far out

    // Bands drawn last frame (tools and tests).
    int ShownPieces() const { return shown_; }

    void LateUpdate() override;

private:
    lumo::Image* Piece(int i);
    std::vector<lumo::Ref<lumo::Image>> pool_;
    int shown_ = 0;
};

class MapMarker : public lumo::Component {
public:
    static constexpr const char* kMissingSprite = " Please, specify the marker sprite.";

    std::shared_ptr<lumo::Sprite> markerSprite;
    float markerSize = 6.5f;  // width and height of the image, in the inner map's units
    bool isActive = true;     // false keeps the marker off the map
    lumo::Ref<lumo::Image> markerImage;

    // Makes obj a place on the map (the marker's image appears once the marker starts).
    static MapMarker* Attach(lumo::GameObject* obj, std::shared_ptr<lumo::Sprite> sprite, float size);

    void show();
    void hide();
    bool isVisible() const;
    lumo::Vec3 getPosition() const;
    void setLocalPos(lumo::Vec3 position);
    void setOpacity(float opacity);
    lumo::Image* MarkerImage() const { return markerImage.Get(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};
