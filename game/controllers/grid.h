#pragma once
// Tap-to-walk on a flat area with walls: Grid samples a rectangle of the world into
// square cells and marks the ones walls touch as blocked; Pathfinding searches, every
// frame, the shortest four-connected path from its start transform to its target
// transform and publishes it on the grid as FinalPath; MoveTarget moves the target to
// the ground point under a quick tap (or a mouse click); PathFollower walks a runner
// along FinalPath until a stick moves it; GridDebugDraw shows the cells.
//
// The grid is sampled once, when it starts: walls moved later do not change it.
// Cell lookups are relative to the grid's position, so a grid may stand anywhere.
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/controllers/grid_path_search.h"

class Grid : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> StartPosition;  // not used by the grid itself
    uint32_t WallMask = 0;                     // layers that count as walls
    lumo::Vec2 vGridWorldSize;                 // x along world x, y along world z
    float fNodeRadius = 0.5f;                  // half a cell's edge
    float fDistanceBetweenNodes = 0;           // gap between the cells when drawn
    NodeArray2D NodeArray;                     // [column, row]
    std::vector<Node*> FinalPath;              // the last path found: first step first, target last
    float fNodeDiameter = 1;
    int iGridSizeX = 0, iGridSizeY = 0;

    // Samples the cells: a cell is free when no collider on WallMask overlaps a sphere of
    // fNodeRadius at its centre (triggers count unless queries are set to miss them, so a
    // trigger can block cells where nothing stops a body, along a drop).
    void CreateGrid();
    // The side neighbours that exist, in the order right, left, up (+z), down.
    std::vector<Node*> GetNeighboringNodes(const Node& node);
    // The cell under a world point; points outside the rectangle give the nearest border
    // cell. Null before the grid is built.
    Node* NodeFromWorldPoint(lumo::Vec3 point);
    // Lower-left corner of the rectangle in the world.
    lumo::Vec3 BottomLeft() const;

    void Start() override;
    bool WantsUpdate() const override { return true; }  // it needs its start
};

class Pathfinding : public lumo::Component {
public:
    lumo::Ref<Grid> GridReference;  // the grid on the same object unless set
    lumo::Ref<lumo::Transform> StartPosition;
    lumo::Ref<lumo::Transform> TargetPosition;

    // Searches between two world points; true when it reached the target (FinalPath is then
    // the new path; else it keeps the old one).
    bool FindPath(lumo::Vec3 a_StartPos, lumo::Vec3 a_TargetPos);

    void Awake() override;
    void Update() override;

private:
    GridPathSearch search_;
};

// Finds quick taps: a finger (or, when the mouse is not already a finger, the left mouse
// button) that goes down and up within maxSeconds of real time, having moved less than
// maxPixels. A tap that lands on an interface element other than a stick's area is the
// element's, not the ground's, and is left out.
class QuickTaps {
public:
    float maxSeconds = 0.25f;
    float maxPixels = 12;
    // Reads this frame's input; taps found are in Taps() until the next call.
    void Update();
    const std::vector<lumo::Vec2>& Taps() const { return taps_; }

private:
    struct Press {
        int id;
        lumo::Vec2 start;
        double time;
        bool moved;
    };
    void Down(int id, lumo::Vec2 at, double now);
    void Up(int id, lumo::Vec2 at, double now);
    bool OnTheGround(lumo::Vec2 screen);
    std::vector<Press> presses_;
    std::vector<lumo::Vec2> taps_;
    std::vector<lumo::RaycastHit2D> hits_;
};

// Moves its object to the ground point under each quick tap: a ray from the main camera
// through the tap, against hitLayers.
class MoveTarget : public lumo::Component {
public:
    uint32_t hitLayers = lumo::LayerMask::kDefaultRaycastLayers;
    QuickTaps taps;
    // Each move, with the new point.
    lumo::Event<lumo::Vec3> onMoved;
    void Update() override;
};

class RunPlayerController;

// Walks a runner along the grid's FinalPath towards the target, from a tap until the
// target is reached or a stick (or key) moves the runner. The path is searched again
// every frame from where the runner stands, so its first cell is always the next step.
class PathFollower : public lumo::Component {
public:
    lumo::Ref<Grid> grid;
    lumo::Ref<RunPlayerController> runner;
    lumo::Ref<lumo::Transform> target;
    float arriveDistance = 0.25f;  // horizontal metres from the target that count as there
    bool following = false;

    // Starts walking (MoveTarget's onMoved calls it). A target the grid has no path to
    // stops it.
    void Follow() {
        following = true;
        waited_ = 0;
    }
    void Update() override;

private:
    int waited_ = 0;  // frames without a path to the target
};

// Draws the grid as the level designer's view does: a flat tile per cell, white for
// free cells, yellow for blocked ones and red for cells on FinalPath, inside the
// rectangle's outline. Tiles lie on the ground found under each cell when the grid is
// built. Shown while the component is enabled.
class GridDebugDraw : public lumo::Component {
public:
    lumo::Ref<Grid> grid;
    uint32_t groundMask = lumo::LayerMask::kDefaultRaycastLayers;
    float lift = 0.04f;  // above the ground, so the tiles do not flicker in it

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Build();
    void Show(bool on);
    lumo::Ref<lumo::GameObject> free_, blocked_, path_, frame_;
    std::shared_ptr<lumo::Mesh> pathMesh_;
    std::vector<float> ground_;  // per cell
    std::vector<Node*> drawn_;   // the path the red tiles show
};
