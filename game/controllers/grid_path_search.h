#pragma once
// The cells of a walking grid and the shortest-path search over them.
//
// A cell (Node) is free or blocked; paths step between the four side neighbours at a cost
// of 1 per step and use the Manhattan distance to the target as the estimate. Among the
// open cells the search expands the one with the lowest F = g + h, then the lowest h, then
// the one opened first, and it keeps each cell's costs and parent in the cell: they are
// not reset between searches. So the path found is always the same for the same cells,
// start and target, whoever runs it.
//
// Speed: the search runs every frame over up to the whole reachable grid, so the open
// cells are not a list to scan. With unit steps and this estimate, every cell opened from
// a cell of F has F or F + 2 (its g one more, its h one less or one more; a g that falls
// while open falls by 2 to the F being expanded), so only two values of F are open at a
// time. Each holds a bucket per h; a bucket lists its cells in the order they were opened.
// Taking the first cell of the lowest non-empty bucket of the lower F is exactly the cell
// a scan of the open list would take. A cell whose g falls is entered again at its new F
// (keeping its place in the opening order); its old entry is passed over when it comes
// up. Open and closed are stamps per cell, so nothing is cleared between searches, and
// every entry comes from a pool sized once per grid: a search allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

struct Node {
    int iGridX = 0;  // column
    int iGridY = 0;  // row
    // True when the cell is walkable: no wall touches it.
    bool bIsWall = true;
    lumo::Vec3 vPosition;  // world position of the cell's centre
    Node* ParentNode = nullptr;
    int igCost = 0;  // steps from the start
    int ihCost = 0;  // Manhattan distance to the target
    int FCost() const { return igCost + ihCost; }

    Node() = default;
    Node(bool isFree, lumo::Vec3 position, int gridX, int gridY)
        : iGridX(gridX), iGridY(gridY), bIsWall(isFree), vPosition(position) {}
};

// Cells by [column, row], column-major.
class NodeArray2D {
public:
    void Resize(int columns, int rows) {
        columns_ = columns > 0 ? columns : 0;
        rows_ = rows > 0 ? rows : 0;
        nodes_.assign(size_t(columns_) * size_t(rows_), Node{});
    }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Empty() const { return nodes_.empty(); }
    size_t Size() const { return nodes_.size(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }
    Node& At(int x, int y) { return nodes_[size_t(x) * size_t(rows_) + size_t(y)]; }
    const Node& At(int x, int y) const { return nodes_[size_t(x) * size_t(rows_) + size_t(y)]; }
    Node* Find(int x, int y) { return Contains(x, y) ? &At(x, y) : nullptr; }
    int IndexOf(const Node* n) const { return int(n - nodes_.data()); }
    Node* Data() { return nodes_.data(); }

private:
    std::vector<Node> nodes_;
    int columns_ = 0, rows_ = 0;
};

// |columns apart| + |rows apart|.
inline int GetManhattenDistance(const Node& a, const Node& b) {
    int dx = a.iGridX - b.iGridX, dy = a.iGridY - b.iGridY;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// Follows the parents from end back to start and stores the cells on the way, start left
// out, first step first, end last.
void GetFinalPath(Node* a_StartingNode, Node* a_EndNode, std::vector<Node*>& finalPath);

class GridPathSearch {
public:
    // Searches from start to target (cells of nodes). On reaching the target, finalPath
    // becomes the path and the answer is true; an unreachable target leaves finalPath as it
    // was and answers false. A start on the target gives an empty path.
    bool FindPath(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath);

private:
    struct Entry {
        uint32_t order;  // when the cell was first opened this search
        int cell;
        int next;  // the next entry of its bucket, -1 at the end
    };
    // The open cells of one F: a list per h, and the lowest h that may hold any.
    struct Layer {
        std::vector<int> head, tail;  // per h: first and last entry, -1 when empty
        int lowest = 0;
        int count = 0;
    };
    void Prepare(NodeArray2D& nodes, std::vector<Node*>& finalPath);
    void Clear(Layer& layer);
    void Add(Layer& layer, int h, uint32_t order, int cell);
    int Take(Layer& layer);  // the first entry of the lowest bucket, removed

    Node* cells_ = nullptr;
    size_t size_ = 0;
    int maxH_ = 0;
    std::vector<uint32_t> openStamp_, closedStamp_;  // == stamp_: in the set this search
    std::vector<uint32_t> order_;                    // when the cell was opened
    std::vector<Entry> pool_;
    size_t used_ = 0;
    Layer layers_[2];
    uint32_t stamp_ = 0;
};
