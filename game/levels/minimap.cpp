/*
 * Each frame the markers place themselves through the controller: a marker's Update calls checkIn,
 * which turns the world offset from the player into a map position and notes the markers that
 * landed on the rim. The controller's LateUpdate then spreads those and empties the list, so every
 * checkIn of a frame has to come before it. The streets share only the player transform, the inner
 * radius and the scale formula, and rebuild their bands from a pool in their own LateUpdate.
 * Without a player transform no marker is placed and all bands are switched off.
 */
#include "game/levels/minimap.h"

#include <algorithm>
#include <cmath>

lumo::Ref<MapCanvasController> MapCanvasController::_instance;

namespace {

// Fills the caller's own reference on first use and looks the rect up again whenever that
// reference is empty. The result can still be null, so callers check it.
lumo::RectTransform* RectOf(lumo::Ref<lumo::RectTransform>& kept, lumo::Component* owner) {
    if (!kept) kept = lumo::GetRect(owner->gameObject());
    return kept.Get();
}

}  // namespace

// ---- parts ----

float InnerMap::getMapRadius() {
    lumo::RectTransform* rect = RectOf(_innerMapRect, this);
    if (!rect) return 0;
    lumo::Vec3 corners[4];
    rect->GetLocalCorners(corners);
    // Corner 0 measures from the pivot, so this is half a side only when the pivot is centred: a
    // 120 by 100 area has its corner at (-60, -50) and gives 50.
    return std::min(std::fabs(corners[0].x), std::fabs(corners[0].y));
}

void MapArrow::rotate(lumo::Quat rotation) {
    if (lumo::RectTransform* rect = RectOf(_arrowRect, this)) rect->SetRotation(rotation);
}

lumo::RectTransform* MarkerGroup::Rect() { return RectOf(_rectTransform, this); }

// ---- controller ----

MapCanvasController* MapCanvasController::Instance() { return Lookup(true); }

// A failed search stores nothing, so the next call searches the scene again; only a single match
// is kept in _instance.
MapCanvasController* MapCanvasController::Lookup(bool report) {
    if (MapCanvasController* kept = _instance.Get()) return kept;
    std::vector<MapCanvasController*> all = lumo::FindObjectsOfType<MapCanvasController>();
    if (all.empty()) {
        if (report) lumo::Log::Error(kNoController);
        return nullptr;
    }
    if (all.size() > 1) {
        if (report) lumo::Log::Error(kTooManyControllers);
        return nullptr;
    }
    _instance = all.front();
    return all.front();
}

void MapCanvasController::Awake() {
    mapRect = lumo::GetRect(gameObject());
    innerMap = GetComponentInChildren<InnerMap>(true);
    if (!innerMap) lumo::Log::Error("InnerMap component is missing from children");
    mapArrow = GetComponentInChildren<MapArrow>(true);
    if (!mapArrow) lumo::Log::Error("MapArrow component is missing from children");
    markerGroup = GetComponentInChildren<::MarkerGroup>(true);
    if (!markerGroup) lumo::Log::Error("MerkerGroup component is missing. It must be a child of InnerMap");
    // Measured once, so resizing the inner map later reaches neither markers nor streets. It is 0
    // without an InnerMap, and RadarStreets then draws nothing.
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0;
}

void MapCanvasController::Update() {
    lumo::Transform* player = playerTransform.Get();
    if (!player) return;
    float yaw = player->EulerAngles().y;  // degrees, clockwise seen from above
    if (rotateMap) {
        // Yaw grows clockwise while a positive z turn goes counter-clockwise. Heading east (yaw
        // 90) turns the map by +90, which brings east to the top; on a fixed map the arrow turns
        // by -90 instead and points right.
        if (lumo::RectTransform* rect = mapRect.Get()) rect->SetRotation(lumo::Quat::Euler(0, 0, yaw));
        if (MapArrow* arrow = mapArrow.Get()) arrow->rotate(lumo::Quat::Identity());
    } else if (MapArrow* arrow = mapArrow.Get()) {
        arrow->rotate(lumo::Quat::Euler(0, 0, -yaw));
    }
}

float MapCanvasController::distanceToPlayer(lumo::Vec3 p) const {
    lumo::Transform* player = playerTransform.Get();
    if (!player) return 0;
    lumo::Vec3 q = player->Position();
    return std::hypot(p.x - q.x, p.z - q.z);
}

// With no player the marker is left as it stands, neither moved nor hidden. Otherwise it is
// hidden, placed inside the radar, or clamped to the rim and faded.
void MapCanvasController::checkIn(MapMarker* marker) {
    lumo::Transform* player = playerTransform.Get();
    if (!player || !marker) return;
    auto hideIfShown = [marker] {
        if (marker->isVisible()) marker->hide();
    };
    if (!marker->isActive) return hideIfShown();

    const float r = radarDistance * scale;
    const lumo::Vec3 position = marker->getPosition();
    float d = distanceToPlayer(position);
    float opacity = 1;
    if (d > r) {
        if (hideOutOfRadius) return hideIfShown();
        const float m = scale * maxRadarDistance;
        // Checked before the cut-off at m: with m at or below r every marker past the rim
        // would otherwise just vanish and the fault would go unreported. The marker keeps
        // its last place meanwhile.
        if (useOpacity && m - r <= 0) {
            if (!maxDistanceReported_) lumo::Log::Error(kMaxDistanceError);
            maxDistanceReported_ = true;  // once, not for every marker in every frame
            return;
        }
        // Usable distances arm the error again, so a later bad setting is reported once more.
        maxDistanceReported_ = false;
        if (d > m) return hideIfShown();
        // Reached only with hideOutOfRadius off. With r = 10 and m = 20, a marker at 15 gets 0.5;
        // one at 19 would get 0.1 and is raised to minimalOpacity, 0.3 by default.
        if (useOpacity) opacity = std::max(minimalOpacity, 1 - (d - r) / (m - r));
        d = r;  // on the rim
    }
    if (!marker->isVisible()) marker->show();

    lumo::Vec3 offset = position - player->Position();
    // World z becomes map y, so north is up before any turn of the map.
    lumo::Vec3 direction = lumo::Vec3{offset.x, offset.z, 0}.Normalized();  // zero straight above
    float along = r > 0 ? d / r : 0;
    // Half the marker is taken off the radius before scaling: with an inner radius of 50 and a
    // size of 6.5, the rim lies at 46.75 and a place halfway out at 23.375. UnitsPerWorldUnit
    // repeats this formula, so change both together or the markers leave their streets.
    float radius = along * (innerMapRadius - marker->markerSize / 2);
    marker->setLocalPos(direction * radius);
    marker->setOpacity(opacity);
    // The tolerance also takes in markers just inside the rim, which would overlap the clamped
    // ones just the same.
    if (along >= 0.999f) {
        if (rim_.capacity() == 0) rim_.reserve(32);  // a level's places: no allocation per frame
        rim_.push_back({marker, std::atan2(direction.y, direction.x), radius, marker->markerSize});
    }
}

float MapCanvasController::UnitsPerWorldUnit(float markerSize) const {
    float r = radarDistance * scale;
    return r > 0 ? (innerMapRadius - markerSize / 2) / r : 0;
}

void MapCanvasController::LateUpdate() {
    // Relax neighbours on the rim apart until each pair is a marker's width apart (a few
    // passes settle any cluster of the handful of places a level shows).
    if (rim_.size() > 1) {
        // Sorting by angle makes overlapping markers neighbours in the list, so comparing each
        // with the next one is enough.
        std::sort(rim_.begin(), rim_.end(), [](const RimMarker& a, const RimMarker& b) { return a.angle < b.angle; });
        const float kTwoPi = 6.2831853f;
        for (int pass = 0; pass < 8; ++pass) {
            bool moved = false;
            for (size_t i = 0; i < rim_.size(); ++i) {
                RimMarker& a = rim_[i];
                RimMarker& b = rim_[(i + 1) % rim_.size()];
                if (&a == &b) break;
                float gap = b.angle - a.angle;
                // The last marker's neighbour is the first, one full turn on: angles 3.0 and -3.0
                // give -6.0 + 6.283, a gap of 0.283 radians.
                if (i + 1 == rim_.size()) gap += kTwoPi;
                // Turns a width along the rim into an angle: two markers of 6.5 at radius 46.75
                // need about 0.139 radians. The floor of 1 keeps a tiny or negative radius from
                // breaking the division.
                float need = (a.size + b.size) * 0.5f / std::max(1.0f, std::min(a.radius, b.radius));
                if (gap >= need) continue;
                // Each of the two takes half of the shortfall, which settles this pair but may
                // squeeze the next one, hence the repeated passes.
                float push = (need - gap) * 0.5f;
                a.angle -= push;
                b.angle += push;
                moved = true;
            }
            if (!moved) break;
        }
        for (const RimMarker& m : rim_)
            m.marker->setLocalPos({std::cos(m.angle) * m.radius, std::sin(m.angle) * m.radius, 0});
    }
    // Outside the size test, so that a lone rim marker is dropped too. Clearing keeps the vector's
    // capacity for the next frame.
    rim_.clear();
}

// ---- streets ----

lumo::Image* RadarStreets::Piece(int i) {
    // The pool grows to the highest index asked for and does not shrink; surplus images are
    // switched off by LateUpdate and used again.
    while (int(pool_.size()) <= i) {
        lumo::GameObject* obj = lumo::CreateUIObject("Street", transform());
        auto* image = obj->AddComponent<lumo::Image>();
        image->raycastTarget = false;
        pool_.emplace_back(image);
    }
    return pool_[size_t(i)].Get();
}

void RadarStreets::LateUpdate() {
    MapCanvasController* map = MapCanvasController::Lookup(false);
    lumo::Transform* player = map ? map->playerTransform.Get() : nullptr;
    int n = 0;
    if (player && map->innerMapRadius > 0) {
        const float k = map->UnitsPerWorldUnit(markerSize), R = map->innerMapRadius;
        lumo::Vec3 p3 = player->Position();
        const lumo::Vec2 p{p3.x, p3.z};
        auto band = [&](lumo::Vec2 a, lumo::Vec2 b, float width) {
            lumo::Image* img = Piece(n++);
            if (!img) return;
            lumo::Vec2 d = b - a;
            lumo::RectTransform* rect = lumo::GetRect(img->gameObject());
            lumo::Vec2 m = (a + b) * 0.5f;
            rect->SetLocalPosition({m.x, m.y, 0});
            rect->SetSizeDelta({d.Length(), width});
            // A local rotation, unlike the world rotation given to the marker images, so the bands
            // turn along with the map.
            rect->SetLocalRotation(lumo::Quat::Euler(0, 0, std::atan2(d.y, d.x) * lumo::kRad2Deg));
            img->color = color;
            if (!img->gameObject()->ActiveSelf()) img->gameObject()->SetActive(true);
        };
        for (const Road& road : roads) {
            // Map units, the car at the centre; clipped to the disc.
            lumo::Vec2 a = (road.a - p) * k, b = (road.b - p) * k, d = b - a;
            // Solves |a + t * d| = R for t, the share of the road's length. With R = 50 and a road
            // from (-100, 0) to (100, 0), the roots are 0.25 and 0.75, so the band runs from -50
            // to 50.
            float aa = lumo::Vec2::Dot(d, d), bb = 2 * lumo::Vec2::Dot(a, d), cc = lumo::Vec2::Dot(a, a) - R * R;
            float disc = bb * bb - 4 * aa * cc;
            // A road of no length would divide by zero below; a discriminant of 0 or less means
            // its line misses the disc or only touches it.
            if (aa <= 0 || disc <= 0) continue;
            float root = std::sqrt(disc);
            // Clamping to 0..1 keeps the band between the road's own ends. If the line meets the
            // disc only beyond them, nothing is left and the road is skipped.
            float t0 = std::max(0.0f, (-bb - root) / (2 * aa)), t1 = std::min(1.0f, (-bb + root) / (2 * aa));
            if (t1 <= t0) continue;
            band(a + d * t0, a + d * t1, std::max(minWidth, road.halfWidth * 2 * k));
        }
        for (const Crossing& c : crossings) {
            lumo::Vec2 at = (c.at - p) * k;
            float h = std::max(minWidth * 0.5f, c.halfWidth * k);
            // 1.42 is just over the square root of 2, so this tests the square's corners. A
            // crossing is dropped whole, not clipped: with R = 50 and h = 5 it shows up to 42.9
            // from the centre.
            if (at.Length() + h * 1.42f > R) continue;
            band(at - lumo::Vec2{h, 0}, at + lumo::Vec2{h, 0}, 2 * h);
        }
    }
    shown_ = n;
    for (size_t i = size_t(n); i < pool_.size(); ++i)
        if (lumo::Image* img = pool_[i].Get(); img && img->gameObject()->ActiveSelf()) img->gameObject()->SetActive(false);
}

// ---- marker ----

MapMarker* MapMarker::Attach(lumo::GameObject* obj, std::shared_ptr<lumo::Sprite> sprite, float size) {
    if (!obj) return nullptr;
    // Start reads both values, so set them before it runs. A later change of markerSize moves the
    // rim inset in checkIn but does not resize the image.
    auto* marker = obj->AddComponent<MapMarker>();
    marker->markerSprite = std::move(sprite);
    marker->markerSize = size;
    return marker;
}

void MapMarker::Start() {
    if (!markerSprite) lumo::Log::Error(kMissingSprite);
    MapCanvasController* map = MapCanvasController::Instance();
    if (!map) {
        lumo::GameObject::Destroy(gameObject());
        return;
    }
    // Without a marker group (logged by the controller) the image still lies on the map.
    ::MarkerGroup* group = map->MarkerGroup();
    lumo::Transform* parent = group ? static_cast<lumo::Transform*>(group->Rect()) : map->transform();
    lumo::GameObject* obj = lumo::CreateUIObject("Marker", parent);
    auto* image = obj->AddComponent<lumo::Image>();
    image->sprite = markerSprite;
    image->raycastTarget = false;  // the map never takes a touch meant for the road
    markerImage = image;
    lumo::RectTransform* rect = lumo::GetRect(obj);
    rect->SetLocalPosition({0, 0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->SetSizeDelta({markerSize, markerSize});
    obj->SetActive(false);  // until the first checkIn shows it
}

void MapMarker::Update() {
    // Quiet: a map gone with its scene is no fault of this marker's.
    MapCanvasController* map = MapCanvasController::Lookup(false);
    if (!map) return;
    map->checkIn(this);
    // Upright on a turning map.
    if (lumo::Image* image = markerImage.Get()) image->transform()->SetRotation(lumo::Quat::Identity());
}

// An object switched off is not on the map either; the next checkIn after it comes back
// shows the marker again.
void MapMarker::OnDisable() { hide(); }

// The image lives under the map, not under this object, so it has to be destroyed separately.
void MapMarker::OnDestroy() {
    if (lumo::Image* image = markerImage.Get()) lumo::GameObject::Destroy(image->gameObject());
}

void MapMarker::show() {
    if (lumo::Image* image = markerImage.Get()) image->gameObject()->SetActive(true);
}

void MapMarker::hide() {
    if (lumo::Image* image = markerImage.Get()) image->gameObject()->SetActive(false);
}

// False before Start has made the image; show, hide and the setters do nothing until then.
bool MapMarker::isVisible() const {
    lumo::Image* image = markerImage.Get();
    return image && image->gameObject()->ActiveSelf();
}

lumo::Vec3 MapMarker::getPosition() const { return transform()->Position(); }

void MapMarker::setLocalPos(lumo::Vec3 position) {
    if (lumo::Image* image = markerImage.Get()) image->transform()->SetLocalPosition(position);
}

void MapMarker::setOpacity(float opacity) {
    // White leaves the sprite's own colours as they are; any tint set on the image is overwritten
    // at each placement.
    if (lumo::Image* image = markerImage.Get()) image->color = lumo::Color(1, 1, 1, opacity);
}
