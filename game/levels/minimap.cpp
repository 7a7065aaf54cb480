#include "game/levels/minimap.h"

#include <algorithm>
#include <cmath>

lumo::Ref<MapCanvasController> MapCanvasController::_instance;

namespace {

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
    return std::min(std::fabs(corners[0].x), std::fabs(corners[0].y));
}

void MapArrow::rotate(lumo::Quat rotation) {
    if (lumo::RectTransform* rect = RectOf(_arrowRect, this)) rect->SetRotation(rotation);
}

lumo::RectTransform* MarkerGroup::Rect() { return RectOf(_rectTransform, this); }

// ---- controller ----

MapCanvasController* MapCanvasController::Instance() { return Lookup(true); }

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
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0;
}

void MapCanvasController::Update() {
    lumo::Transform* player = playerTransform.Get();
    if (!player) return;
    float yaw = player->EulerAngles().y;  // degrees, clockwise seen from above
    if (rotateMap) {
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
        maxDistanceReported_ = false;
        if (d > m) return hideIfShown();
        if (useOpacity) opacity = std::max(minimalOpacity, 1 - (d - r) / (m - r));
        d = r;  // on the rim
    }
    if (!marker->isVisible()) marker->show();

    lumo::Vec3 offset = position - player->Position();
    lumo::Vec3 direction = lumo::Vec3{offset.x, offset.z, 0}.Normalized();  // zero straight above
    float along = r > 0 ? d / r : 0;
    marker->setLocalPos(direction * (along * (innerMapRadius - marker->markerSize / 2)));
    marker->setOpacity(opacity);
}

// ---- marker ----

MapMarker* MapMarker::Attach(lumo::GameObject* obj, std::shared_ptr<lumo::Sprite> sprite, float size) {
    if (!obj) return nullptr;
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

void MapMarker::OnDestroy() {
    if (lumo::Image* image = markerImage.Get()) lumo::GameObject::Destroy(image->gameObject());
}

void MapMarker::show() {
    if (lumo::Image* image = markerImage.Get()) image->gameObject()->SetActive(true);
}

void MapMarker::hide() {
    if (lumo::Image* image = markerImage.Get()) image->gameObject()->SetActive(false);
}

bool MapMarker::isVisible() const {
    lumo::Image* image = markerImage.Get();
    return image && image->gameObject()->ActiveSelf();
}

lumo::Vec3 MapMarker::getPosition() const { return transform()->Position(); }

void MapMarker::setLocalPos(lumo::Vec3 position) {
    if (lumo::Image* image = markerImage.Get()) image->transform()->SetLocalPosition(position);
}

void MapMarker::setOpacity(float opacity) {
    if (lumo::Image* image = markerImage.Get()) image->color = lumo::Color(1, 1, 1, opacity);
}
