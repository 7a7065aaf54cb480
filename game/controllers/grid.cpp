/*
 * Turns taps on the ground into walking over sampled cells. MoveTarget puts the target where a
 * tap's ray hits, Pathfinding looks up the cells under both ends and lets the search fill
 * FinalPath, and PathFollower steers the runner to the first cell of that path. The Grid is the
 * shared state: FinalPath and the debug view's drawn path hold pointers into NodeArray, so they
 * are good only as long as those cells stay. Grid::Start has to run before lookups give a cell and
 * before the debug view can build its tiles.
 */
#include "game/controllers/grid.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/controllers/run_player_controller.h"
#include "game/input/joystick.h"

namespace {
// Nearest integer, halves to even (the default rounding mode).
int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

constexpr lumo::Vec3 kRight{1, 0, 0};
constexpr lumo::Vec3 kForward{0, 0, 1};
}  // namespace

// ---- Grid ----

void Grid::Start() {
    fNodeDiameter = fNodeRadius * 2;
    // The count is rounded, so the cells may cover slightly more or less than the rectangle: a
    // side of 10 with radius 0.5 gives 10 cells, and 2.5 gives 2. A zero radius gives an empty
    // grid instead of a division by zero.
    iGridSizeX = fNodeDiameter > 0 ? RoundHalfEven(vGridWorldSize.x / fNodeDiameter) : 0;
    iGridSizeY = fNodeDiameter > 0 ? RoundHalfEven(vGridWorldSize.y / fNodeDiameter) : 0;
    CreateGrid();
}

lumo::Vec3 Grid::BottomLeft() const {
    return transform()->Position() - kRight * (vGridWorldSize.x / 2) - kForward * (vGridWorldSize.y / 2);
}

void Grid::CreateGrid() {
    NodeArray.Resize(iGridSizeX, iGridSizeY);
    if (NodeArray.Size() > GridPathSearch::kMaxCells)
        lumo::Log::Warning("grid: " + std::to_string(NodeArray.Size()) + " cells, more than the " +
                           std::to_string(GridPathSearch::kMaxCells) + " a path can be searched over: no paths");
    // The old path points at cells that are being replaced.
    FinalPath.clear();
    lumo::Vec3 corner = BottomLeft();
    for (int x = 0; x < iGridSizeX; ++x)
        for (int y = 0; y < iGridSizeY; ++y) {
            // With the corner at x = -5 and a radius of 0.5, column 3 has its centre at -5 + 3 +
            // 0.5 = -1.5.
            lumo::Vec3 centre = corner + kRight * (float(x) * fNodeDiameter + fNodeRadius) +
                                kForward * (float(y) * fNodeDiameter + fNodeRadius);
            bool isFree = !lumo::Physics::CheckSphere(centre, fNodeRadius, WallMask);
            NodeArray.At(x, y) = Node(isFree, centre, x, y);
        }
}

std::vector<Node*> Grid::GetNeighboringNodes(const Node& node) {
    std::vector<Node*> out;
    const int x = node.iGridX, y = node.iGridY;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        if (Node* n = NodeArray.Find(x + dx, y + dy)) out.push_back(n);
    return out;
}

Node* Grid::NodeFromWorldPoint(lumo::Vec3 point) {
    // Keeps the divisions below from a zero size and At from an empty array.
    if (NodeArray.Empty() || vGridWorldSize.x <= 0 || vGridWorldSize.y <= 0) return nullptr;
    // Relative to the grid's centre, so a grid placed anywhere maps points to its own cells.
    lumo::Vec3 local = point - transform()->Position();
    float fx = lumo::Clamp01((local.x + vGridWorldSize.x / 2) / vGridWorldSize.x);
    float fy = lumo::Clamp01((local.z + vGridWorldSize.y / 2) / vGridWorldSize.y);
    // The fraction is spread over the column indices 0 to iGridSizeX - 1: with a side of 10 and 10
    // cells, local x 2.5 gives 0.75, then 6.75, so column 7.
    int x = RoundHalfEven(fx * float(iGridSizeX - 1));
    int y = RoundHalfEven(fy * float(iGridSizeY - 1));
    return &NodeArray.At(x, y);
}

// ---- Pathfinding ----

void Pathfinding::Awake() {
    if (!GridReference) GridReference = GetComponent<Grid>();
}

void Pathfinding::Update() {
    if (!StartPosition || !TargetPosition) return;
    FindPath(StartPosition->Position(), TargetPosition->Position());
}

bool Pathfinding::FindPath(lumo::Vec3 a_StartPos, lumo::Vec3 a_TargetPos) {
    Grid* grid = GridReference.Get();
    if (!grid) return false;
    Node* start = grid->NodeFromWorldPoint(a_StartPos);
    Node* target = grid->NodeFromWorldPoint(a_TargetPos);
    // A failed search leaves FinalPath as it was, so a reader has to compare its last cell with
    // the target's cell, as PathFollower does.
    return search_.FindPath(grid->NodeArray, start, target, grid->FinalPath);
}

// ---- taps ----

void QuickTaps::Update() {
    // A tap lasts for one call, so MoveTarget handles it once.
    taps_.clear();
    double now = lumo::Time::UnscaledTime();
    for (const lumo::Touch& t : lumo::Input::Touches()) {
        switch (t.phase) {
            case lumo::TouchPhase::Began: Down(t.fingerId, t.position, now); break;
            case lumo::TouchPhase::Ended: Up(t.fingerId, t.position, now); break;
            // A cancelled finger loses its press, so it cannot end as a tap.
            case lumo::TouchPhase::Canceled: std::erase_if(presses_, [&](const Press& p) { return p.id == t.fingerId; }); break;
            default:
                // The mark stays set, so a finger that wanders off and comes back to its start is
                // no tap.
                for (Press& p : presses_)
                    if (p.id == t.fingerId && lumo::Vec2::Distance(t.position, p.start) >= maxPixels) p.moved = true;
        }
    }
    // When the mouse already arrives as a touch, reading it here too would count each click twice.
    if (!lumo::Input::MouseAsTouch()) {
        constexpr int kMouse = -1;
        lumo::Vec2 m = lumo::Input::MousePosition();
        if (lumo::Input::GetMouseButtonDown(0)) Down(kMouse, m, now);
        for (Press& p : presses_)
            if (p.id == kMouse && lumo::Vec2::Distance(m, p.start) >= maxPixels) p.moved = true;
        // The release is read after the press, so a click that starts and ends within one frame
        // still counts.
        if (lumo::Input::GetMouseButtonUp(0)) Up(kMouse, m, now);
    }
}

void QuickTaps::Down(int id, lumo::Vec2 at, double now) {
    // A new press replaces an older one with the same id, so there is at most one press per id.
    std::erase_if(presses_, [&](const Press& p) { return p.id == id; });
    presses_.push_back({id, at, now, false});
}

void QuickTaps::Up(int id, lumo::Vec2 at, double now) {
    for (size_t i = 0; i < presses_.size(); ++i) {
        if (presses_[i].id != id) continue;
        Press p = presses_[i];
        presses_.erase(presses_.begin() + long(i));
        // The small slack lets a press of exactly maxSeconds pass despite rounding.
        bool quick = now - p.time <= double(maxSeconds) + 1e-6;
        // The distance is tested again here because the last movement may arrive together with the
        // release.
        bool still = !p.moved && lumo::Vec2::Distance(at, p.start) < maxPixels;
        if (quick && still && OnTheGround(at)) taps_.push_back(at);
        return;
    }
}

bool QuickTaps::OnTheGround(lumo::Vec2 screen) {
    lumo::GraphicRaycaster::RaycastAll(screen, hits_);
    // The parents are searched too, since the element hit may be a child of the stick's object.
    // Only the front hit decides, so a button over a stick's area keeps its tap.
    if (hits_.empty()) return true;
    // A stick's area covers half the screen: a tap there still means the ground.
    for (lumo::Transform* t = hits_.front().gameObject->transform(); t; t = t->Parent())
        if (t->gameObject()->GetComponent<JoystickWebGL>() || t->gameObject()->GetComponent<Joystick>()) return true;
    return false;
}

// ---- MoveTarget ----

void MoveTarget::Update() {
    taps.Update();
    for (lumo::Vec2 tap : taps.Taps()) {
        lumo::Camera* camera = lumo::Camera::Main();
        if (!camera) return;
        lumo::RaycastHit hit;
        if (!lumo::Physics::Raycast(camera->ScreenPointToRay(tap), &hit, lumo::Physics::kInfinity, hitLayers,
                                    lumo::QueryTriggerInteraction::Ignore))
            continue;
        // The target moves before the listeners run, so they already see it in its new place. With
        // several taps in one frame, the last one that hits decides where it stays.
        transform()->SetPosition(hit.point);
        onMoved.Invoke(hit.point);
    }
}

// ---- PathFollower ----

void PathFollower::Update() {
    RunPlayerController* r = runner.Get();
    if (!r) return;
    // Cleared first, so every early return below leaves the runner without a direction.
    r->followDirection = {};
    if (!following) return;
    Grid* g = grid.Get();
    lumo::Transform* goal = target.Get();
    if (r->StickMoves() || !g || !goal) {
        following = false;  // the player took over
        return;
    }
    lumo::Vec3 at = r->transform()->Position();
    lumo::Vec3 point = goal->Position();
    Node* here = g->NodeFromWorldPoint(at);
    Node* there = g->NodeFromWorldPoint(point);
    lumo::Vec3 to = point;  // in the target's cell: the tapped point itself
    if (here != there) {
        // FinalPath may still lead to an earlier target. Two such frames are waited out, and the
        // third in a row ends the walk.
        if (g->FinalPath.empty() || g->FinalPath.back() != there) {
            // No path to the new target: the search may not have run since the tap; after
            // that the target is out of reach and the runner stays.
            if (++waited_ > 2) following = false;
            return;
        }
        to = g->FinalPath.front()->vPosition;  // the next step
    }
    waited_ = 0;
    // Height is left out, so a target point above or below the runner's own origin can still be
    // reached.
    lumo::Vec3 flat{to.x - at.x, 0, to.z - at.z};
    // Arrival counts only inside the target's own cell; close by but across a cell border, the
    // runner goes on.
    if (here == there && flat.Length() <= arriveDistance) {
        following = false;
        return;
    }
    r->followDirection = flat.Normalized();
}

// ---- GridDebugDraw ----

namespace {
// Flat square tiles of edge size, one per centre (at its ground height), as one mesh.
void Tiles(lumo::Mesh& mesh, const std::vector<lumo::Vec3>& centres, float size) {
    // The mesh is refilled in place, so the red path tiles can change without a new object.
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.indices.clear();
    float h = size / 2;
    for (lumo::Vec3 c : centres) {
        // Each tile has four vertices of its own: the third tile starts at 8 and uses 8, 9, 10 and
        // 8, 10, 11.
        auto base = uint32_t(mesh.vertices.size());
        for (lumo::Vec3 corner : {lumo::Vec3{-h, 0, -h}, lumo::Vec3{-h, 0, h}, lumo::Vec3{h, 0, h}, lumo::Vec3{h, 0, -h}}) {
            mesh.vertices.push_back(c + corner);
            mesh.normals.push_back({0, 1, 0});
            mesh.uv.push_back({0, 0});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    mesh.MarkChanged();
}

lumo::GameObject* TileObject(const char* name, lumo::Transform* parent, lumo::Color color,
                             std::shared_ptr<lumo::Mesh> mesh) {
    lumo::GameObject* obj = lumo::GameObject::Create(name, parent);
    auto* r = obj->AddComponent<lumo::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(lumo::Material::Create(color, "Unlit/Color"));
    return obj;
}
}  // namespace

void GridDebugDraw::Start() {
    if (!grid) grid = GetComponent<Grid>();
    // The parts do not exist until Build has run, so an earlier OnEnable or OnDisable shows or
    // hides nothing; the Show after it applies the current state.
    Build();
    Show(Enabled());
}

void GridDebugDraw::OnEnable() { Show(true); }
void GridDebugDraw::OnDisable() { Show(false); }

void GridDebugDraw::Show(bool on) {
    for (auto* part : {free_.Get(), blocked_.Get(), path_.Get(), frame_.Get()})
        if (part) part->SetActive(on);
}

void GridDebugDraw::Build() {
    Grid* g = grid.Get();
    // A set free_ means the parts are already built. An empty grid builds nothing.
    if (!g || g->NodeArray.Empty() || free_) return;
    const NodeArray2D& cells = g->NodeArray;
    ground_.assign(cells.Size(), g->transform()->Position().y);
    std::vector<lumo::Vec3> freeTiles, blockedTiles;
    // The ray starts 50 above the grid and is 100 long, so it finds ground down to 50 below.
    // Without a hit the cell keeps its own centre height.
    float top = g->transform()->Position().y + 50;
    for (int x = 0; x < cells.Columns(); ++x)
        for (int y = 0; y < cells.Rows(); ++y) {
            const Node& n = cells.At(x, y);
            lumo::RaycastHit hit;
            float ground = n.vPosition.y;
            if (lumo::Physics::Raycast({n.vPosition.x, top, n.vPosition.z}, {0, -1, 0}, &hit, 100, groundMask,
                                       lumo::QueryTriggerInteraction::Ignore))
                ground = hit.point.y;
            // Stored column by column; LateUpdate must use the same index.
            ground_[size_t(x) * size_t(cells.Rows()) + size_t(y)] = ground;
            // bIsWall is true for a free cell, and the path search reads it the same way.
            lumo::Vec3 c{n.vPosition.x, ground + lift, n.vPosition.z};
            (n.bIsWall ? freeTiles : blockedTiles).push_back(c);
        }
    // The lower bound keeps a gap as wide as the cell from turning the tile inside out; a cell of
    // 1 with a gap of 0.1 gives 0.9.
    float edge = std::max(0.01f, g->fNodeDiameter - g->fDistanceBetweenNodes);
    auto freeMesh = std::make_shared<lumo::Mesh>();
    Tiles(*freeMesh, freeTiles, edge);
    auto blockedMesh = std::make_shared<lumo::Mesh>();
    Tiles(*blockedMesh, blockedTiles, edge);
    pathMesh_ = std::make_shared<lumo::Mesh>();
    free_ = TileObject("gridFree", transform(), {1, 1, 1, 0.55f}, freeMesh);
    blocked_ = TileObject("gridBlocked", transform(), {1, 0.85f, 0.1f, 0.8f}, blockedMesh);
    path_ = TileObject("gridPath", transform(), {0.95f, 0.15f, 0.1f, 1}, pathMesh_);
    // The vertices are already world positions, so the objects go to the world origin; otherwise
    // the parent's position would be added to them.
    for (auto* part : {free_.Get(), blocked_.Get(), path_.Get()}) part->transform()->SetPosition({0, 0, 0});

    // The rectangle's outline: four thin bars at the grid's height.
    lumo::Vec3 corner = g->BottomLeft();
    lumo::Vec2 size = g->vGridWorldSize;
    float y = g->transform()->Position().y + lift;
    std::vector<lumo::Vec3> bars;
    auto frameMesh = std::make_shared<lumo::Mesh>();
    auto bar = [&](lumo::Vec3 a, lumo::Vec3 b) {
        lumo::Vec3 d = (b - a).Normalized();
        // A level vector at right angles to the bar, so the bar is 0.12 wide. Along +x, d is (1,
        // 0, 0) and side is (0, 0, 0.06).
        lumo::Vec3 side{-d.z * 0.06f, 0, d.x * 0.06f};
        auto base = uint32_t(frameMesh->vertices.size());
        for (lumo::Vec3 v : {a - side, a + side, b + side, b - side}) {
            frameMesh->vertices.push_back({v.x, y + 0.01f, v.z});
            frameMesh->normals.push_back({0, 1, 0});
            frameMesh->uv.push_back({0, 0});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frameMesh->indices.push_back(base + i);
    };
    lumo::Vec3 c0 = corner, c1 = corner + kRight * size.x, c2 = c1 + kForward * size.y, c3 = corner + kForward * size.y;
    bar(c0, c1);
    bar(c1, c2);
    bar(c2, c3);
    bar(c3, c0);
    frameMesh->MarkChanged();
    frame_ = TileObject("gridFrame", transform(), {1, 1, 1, 1}, frameMesh);
    frame_->transform()->SetPosition({0, 0, 0});
}

void GridDebugDraw::LateUpdate() {
    Grid* g = grid.Get();
    // The search runs every frame, but the tiles are rebuilt only when the list of cells differs.
    if (!g || !pathMesh_ || g->FinalPath == drawn_) return;
    drawn_ = g->FinalPath;
    std::vector<lumo::Vec3> tiles;
    tiles.reserve(drawn_.size());
    const NodeArray2D& cells = g->NodeArray;
    for (Node* n : drawn_) {
        float ground = ground_[size_t(n->iGridX) * size_t(cells.Rows()) + size_t(n->iGridY)];
        // Half a lift higher than the free tiles, so the red tile covers the white one below it:
        // 0.06 against 0.04.
        tiles.push_back({n->vPosition.x, ground + lift * 1.5f, n->vPosition.z});
    }
    Tiles(*pathMesh_, tiles, std::max(0.01f, g->fNodeDiameter - g->fDistanceBetweenNodes));
}
