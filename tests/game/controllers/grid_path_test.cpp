/*
 * Tests the grid search at three levels: GridPathSearch on cells built from text, Grid making its
 * cells from colliders in the world, and Pathfinding joining the two on each frame. The expected
 * behaviour of the search is set by a plain linear version, and the fast one has to match it in
 * path, costs and parents, not just in length. Searches reuse the same cells without clearing
 * them, so many tests run one search after another on purpose. In the text grids a dot is an open
 * cell and # a blocked one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/controllers/grid.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/grid_path_oracle.h"

namespace game_test {
namespace {

using lumo::GameObject;
using lumo::Vec3;

// Writes a path as "1,0 2,0". Paths over two separate sets of cells can be compared this way,
// which their pointers would not allow.
std::string Cells(const std::vector<Node*>& path) {
    std::string out;
    for (const Node* n : path) out += (out.empty() ? "" : " ") + std::to_string(n->iGridX) + "," + std::to_string(n->iGridY);
    return out;
}

// Each step one cell to a side: never diagonal, never a blocked cell.
void ExpectSideSteps(const Node* start, const std::vector<Node*>& path) {
    // A path leaves out its start, so the start is passed separately and the first step is
    // measured from it.
    const Node* prev = start;
    for (const Node* n : path) {
        EXPECT_EQ(GetManhattenDistance(*prev, *n), 1) << Cells(path);
        // bIsWall reads the other way round from its name: true means that the cell can be walked
        // on.
        EXPECT_TRUE(n->bIsWall) << "blocked cell on the path: " << Cells(path);
        prev = n;
    }
}

// Keeps the cells, the search object and the last path together, so that several Find calls work
// on what the earlier ones left behind. The path points into nodes and is valid only as long as
// they are.
struct Search {
    NodeArray2D nodes;
    GridPathSearch fast;
    std::vector<Node*> path;
    explicit Search(const std::vector<std::string>& rows) { grid_oracle::FromText(nodes, rows); }
    bool Find(int sx, int sy, int tx, int ty) { return fast.FindPath(nodes, &nodes.At(sx, sy), &nodes.At(tx, ty), path); }
};

std::vector<std::string> Empty(int w, int h) { return std::vector<std::string>(size_t(h), std::string(size_t(w), '.')); }

TEST(GridSearch, AnOpenFieldTakesTheFirstNeighbourOnEqualCosts) {
    Search s(Empty(10, 10));
    // The distance is 3 + 2 = 5, and on an open field a step towards the target adds 1 to the cost
    // so far and takes 1 off the estimate. F stays at 5 all the way, so the tie rules alone decide
    // the route.
    ASSERT_TRUE(s.Find(0, 0, 3, 2));
    // Five cells, the start left out, the target last; on equal F and h the cell opened
    // first (right before up) goes first.
    EXPECT_EQ(Cells(s.path), "1,0 2,0 3,0 3,1 3,2");
    // A lower h goes before an equal F: the cell above the start, opened with F 5 and h 4,
    // was never expanded, so its own neighbour up there was never reached.
    EXPECT_EQ(s.nodes.At(0, 2).ParentNode, nullptr);
    // The cell has a parent, so it was opened from the start, even though the search never went on
    // from it.
    EXPECT_EQ(s.nodes.At(0, 1).ParentNode, &s.nodes.At(0, 0));
}

TEST(GridSearch, AWallIsWalkedRound) {
    // The first string is row y = 0. The only gap is in row 3, so the way is 3 down, 4 across and
    // 3 back up, 10 cells in all.
    Search s({
        "..#..",
        "..#..",
        "..#..",
        ".....",
    });
    ASSERT_TRUE(s.Find(0, 0, 4, 0));
    EXPECT_EQ(s.path.size(), 10u);  // down the wall, across under it and back
    EXPECT_EQ(s.path.back(), &s.nodes.At(4, 0));
    ExpectSideSteps(&s.nodes.At(0, 0), s.path);
}

TEST(GridSearch, SameCellUnreachableAndKeptPaths) {
    // Column 3 is blocked from top to bottom, which cuts column 4 off from the rest.
    Search s({
        "...#.",
        "...#.",
        "...#.",
    });
    ASSERT_TRUE(s.Find(0, 0, 2, 2));
    std::string before = Cells(s.path);
    EXPECT_FALSE(s.Find(0, 0, 4, 1)) << "behind a wall that closes the way";
    EXPECT_EQ(Cells(s.path), before) << "an unreachable target keeps the last path";
    // Success with an empty path is a valid result, so a caller must not read the last cell on the
    // strength of true alone.
    EXPECT_TRUE(s.Find(1, 1, 1, 1));
    EXPECT_TRUE(s.path.empty()) << "start on the target";
}

// Random walls, searches one after the other on the same cells (the costs are not reset
// between them): the fast search finds the plain form's path and leaves every cell's
// costs and parent as it does.
TEST(GridSearch, MatchesThePlainFormOnRandomGrids) {
    // A fixed seed gives the same grids and queries on each run, so the grid and query numbers in
    // a failure message can be reproduced.
    std::mt19937 rng(7);
    for (int grid = 0; grid < 12; ++grid) {
        // Both sides range from 4 to 33 cells, and about 30 in 100 cells become blocked.
        int w = 4 + int(rng() % 30), h = 4 + int(rng() % 30);
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        for (auto& r : rows)
            for (char& c : r)
                if (rng() % 100 < 30) c = '#';
        // A search writes costs and parents into its cells, so each form needs a set of its own.
        NodeArray2D fastNodes, plainNodes;
        grid_oracle::FromText(fastNodes, rows);
        grid_oracle::FromText(plainNodes, rows);
        GridPathSearch fast;
        std::vector<Node*> fastPath, plainPath;
        for (int q = 0; q < 40; ++q) {
            // Start and target are picked without regard to walls, so blocked ends, unreachable
            // targets and a start on the target can all come up.
            int sx = int(rng() % unsigned(w)), sy = int(rng() % unsigned(h));
            int tx = int(rng() % unsigned(w)), ty = int(rng() % unsigned(h));
            bool a = fast.FindPath(fastNodes, &fastNodes.At(sx, sy), &fastNodes.At(tx, ty), fastPath);
            bool b = grid_oracle::FindPathLinear(plainNodes, &plainNodes.At(sx, sy), &plainNodes.At(tx, ty), plainPath);
            ASSERT_EQ(a, b) << "grid " << grid << " query " << q;
            ASSERT_EQ(Cells(fastPath), Cells(plainPath)) << "grid " << grid << " query " << q;
            if (a) ExpectSideSteps(&fastNodes.At(sx, sy), fastPath);
            // All cells are compared after each query, not only those on the path. A wrong value
            // left in a cell could otherwise stay unseen until a later search picks it up.
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y) {
                    const Node& f = fastNodes.At(x, y);
                    const Node& p = plainNodes.At(x, y);
                    ASSERT_EQ(f.igCost, p.igCost) << x << "," << y;
                    ASSERT_EQ(f.ihCost, p.ihCost) << x << "," << y;
                    // Parents are pointers into different arrays, so their indices are compared,
                    // with -1 for no parent.
                    ASSERT_EQ(f.ParentNode ? fastNodes.IndexOf(f.ParentNode) : -1,
                              p.ParentNode ? plainNodes.IndexOf(p.ParentNode) : -1)
                        << x << "," << y;
                }
        }
    }
}

// A game searches every frame on the same cells: thousands of searches later the search
// still tells this search's open and closed cells from those of earlier ones.
TEST(GridSearch, StaysThePlainFormOverThousandsOfSearches) {
    // Only 7 x 6 = 42 cells, so 6000 queries go over the same ones again and again.
    const std::vector<std::string> rows = {
        "..#....", ".##.#..", "....#.#", "#.#....", "...##..", ".#.....",
    };
    NodeArray2D fastNodes, plainNodes;
    grid_oracle::FromText(fastNodes, rows);
    grid_oracle::FromText(plainNodes, rows);
    GridPathSearch fast;
    std::vector<Node*> fastPath, plainPath;
    std::mt19937 rng(11);
    const int w = int(rows[0].size()), h = int(rows.size());
    for (int q = 0; q < 6000; ++q) {
        int sx = int(rng() % unsigned(w)), sy = int(rng() % unsigned(h));
        int tx = int(rng() % unsigned(w)), ty = int(rng() % unsigned(h));
        bool a = fast.FindPath(fastNodes, &fastNodes.At(sx, sy), &fastNodes.At(tx, ty), fastPath);
        bool b = grid_oracle::FindPathLinear(plainNodes, &plainNodes.At(sx, sy), &plainNodes.At(tx, ty), plainPath);
        ASSERT_EQ(a, b) << "query " << q;
        ASSERT_EQ(Cells(fastPath), Cells(plainPath)) << "query " << q;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                ASSERT_EQ(fastNodes.At(x, y).igCost, plainNodes.At(x, y).igCost) << "query " << q;
                ASSERT_EQ(fastNodes.At(x, y).ParentNode ? fastNodes.IndexOf(fastNodes.At(x, y).ParentNode) : -1,
                          plainNodes.At(x, y).ParentNode ? plainNodes.IndexOf(plainNodes.At(x, y).ParentNode) : -1)
                    << "query " << q;
            }
    }
}

// A layer number, not a mask: the grid's WallMask is 1 shifted left by it.
constexpr int kWallLayer = 12;

class GridTest : public lumo::test::EngineTest {
protected:
    // The size, radius and mask are set after the component is added, and the cells are built from
    // them when frames run. Tests therefore place their walls first and run a frame before they
    // read NodeArray.
    Grid* MakeGrid(Vec3 at, lumo::Vec2 size, float radius) {
        GameObject* obj = GameObject::Create("Grid");
        obj->transform()->SetPosition(at);
        auto* grid = obj->AddComponent<Grid>();
        grid->vGridWorldSize = size;
        grid->fNodeRadius = radius;
        grid->WallMask = 1u << kWallLayer;
        return grid;
    }
    void Wall(Vec3 centre, Vec3 size, int layer = kWallLayer) {
        GameObject* w = GameObject::Create("wall");
        w->SetLayer(layer);
        w->transform()->SetPosition(centre);
        w->AddComponent<lumo::BoxCollider>()->SetSize(size);
    }
};

TEST_F(GridTest, CellsCentresAndWallsFromTheWorld) {
    Wall({-2.5f, 0, 0.5f}, {0.4f, 2, 0.4f});            // touches cell (2, 5) only
    Wall({3, 0, 3}, {0.4f, 2, 0.4f}, 0);                 // not on the wall layer
    Grid* grid = MakeGrid({0, 0, 0}, {10, 10}, 0.5f);
    Frames(1);
    // A radius of 0.5 makes cells 1 wide, so a world size of 10 gives 10 cells a side.
    ASSERT_EQ(grid->iGridSizeX, 10);
    ASSERT_EQ(grid->iGridSizeY, 10);
    EXPECT_FLOAT_EQ(grid->fNodeDiameter, 1);
    const Node& first = grid->NodeArray.At(0, 0);
    EXPECT_FLOAT_EQ(first.vPosition.x, -4.5f);  // 0.5 from the corner at -5
    EXPECT_FLOAT_EQ(first.vPosition.z, -4.5f);
    // Column 1 is one cell from -4.5, at -3.5, and row 3 is three cells on, at -1.5. The grid's y
    // runs along the world's z.
    EXPECT_FLOAT_EQ(grid->NodeArray.At(1, 3).vPosition.x, -3.5f);
    EXPECT_FLOAT_EQ(grid->NodeArray.At(1, 3).vPosition.z, -1.5f);
    // Counting all blocked cells shows that the box on the other layer blocks none and that the
    // wall does not spill over into its neighbours.
    int blocked = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) blocked += grid->NodeArray.At(x, y).bIsWall ? 0 : 1;
    EXPECT_FALSE(grid->NodeArray.At(2, 5).bIsWall);
    EXPECT_EQ(blocked, 1);

    std::vector<Node*> around = grid->GetNeighboringNodes(grid->NodeArray.At(0, 4));
    ASSERT_EQ(around.size(), 3u);  // nothing to the left of column 0
    // The order is right, left, up, down, with cells outside the grid left out. The tie rule of
    // the search rests on this order.
    EXPECT_EQ(Cells(around), "1,4 0,5 0,3");
}

TEST_F(GridTest, PointsToCellsWhereverTheGridStands) {
    // The second place is off the origin on all three axes, so a lookup that forgot the grid's own
    // position would fail there.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{100, 3, -40}}) {
        Grid* grid = MakeGrid(at, {10, 10}, 0.5f);
        Frames(1);
        struct Case { Vec3 offset; int x, y; const char* what; };
        // The offset becomes a share of the width, is held between 0 and 1, multiplied by 9 and
        // rounded. For x = 1.2 that is 6.2 / 10 = 0.62, times 9 = 5.58, so column 6; z = 2 gives
        // 0.7, then 6.3, so row 6.
        const Case cases[] = {
            {{-4.5f, 0, -4.5f}, 0, 0, "the first cell's centre"},
            {{4.5f, 0, 4.5f}, 9, 9, "the last cell's centre"},
            {{0, 0, 0}, 4, 4, "the middle: 4.5 rounds to even"},
            {{1.2f, 0, -1.2f}, 6, 3, "0.62 and 0.38 of the way: 5.58 and 3.42"},
            {{-50, 0, 2}, 0, 6, "far left: the border column"},
            {{30, 0, -30}, 9, 0, "outside the corner: the corner cell"},
        };
        for (const Case& c : cases) {
            Node* n = grid->NodeFromWorldPoint(at + c.offset);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->iGridX, c.x) << c.what << " at " << at.x;
            EXPECT_EQ(n->iGridY, c.y) << c.what << " at " << at.x;
        }
        // The old grid is removed before another is made at the next place.
        GameObject::Destroy(grid->gameObject());
        Frames(1);
    }
}

TEST_F(GridTest, PathfindingSearchesEveryFrameBetweenItsTransforms) {
    Wall({0, 0, 0}, {0.6f, 2, 6.2f});  // a wall across the middle, open at both ends
    Grid* grid = MakeGrid({0, 0, 0}, {10, 10}, 0.5f);
    auto* finder = grid->gameObject()->AddComponent<Pathfinding>();
    GameObject* from = GameObject::Create("RunPlayer");
    GameObject* to = GameObject::Create("PathTarget");
    from->transform()->SetPosition({-3, 0, 0});
    to->transform()->SetPosition({3, 0, 0});
    finder->StartPosition = from->transform();
    finder->TargetPosition = to->transform();
    Frames(2);
    ASSERT_FALSE(grid->FinalPath.empty());
    EXPECT_EQ(grid->FinalPath.back(), grid->NodeFromWorldPoint({3, 0, 0}));
    // Columns 2 and 7 (1.8 and 7.2 rounded) in the same row lie five steps apart, so a path of
    // more than 6 cells must have made a detour.
    EXPECT_GT(grid->FinalPath.size(), 6u) << "round the wall, not through it";
    ExpectSideSteps(grid->NodeFromWorldPoint({-3, 0, 0}), grid->FinalPath);
    // Only the target moves and nothing asks for a new search, so the new path shows that one runs
    // on each frame.
    to->transform()->SetPosition({3, 0, 4});
    Frames(1);
    EXPECT_EQ(grid->FinalPath.back(), grid->NodeFromWorldPoint({3, 0, 4})) << "searched again";
}

}  // namespace
}  // namespace game_test
