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
// Speed: the search runs every frame over up to the whole reachable grid, so it never
// scans a list and reads no cell (Node) while it runs. It keeps its own copy of the grid,
// one 64-bit word per cell with a blocked border round it (so a neighbour never needs a
// bounds check): blocked or not, open or closed in this search (by a stamp, so nothing is
// cleared between searches), g, when the cell was opened and the side of its parent. One
// comparison of a neighbour's word tells whether it is new or gets a lower g. A cell's g,
// h and parent are written to its Node when it is closed, and for the cells still open
// when the search ends.
//
// The open cells: with unit steps and this estimate, every cell opened from a cell of F
// has F (one step nearer the target) or F + 2 (one step further), and a g that falls
// while open falls by 2 to the F being expanded, so only two values of F are open at a
// time. A cell opened at the same F has the lowest h of that F, so it is taken next: the
// open cells of the F being expanded are a stack, the lowest h on top (a nearer side and
// a nearer up or down neighbour go in the order they were first opened). The cells of
// F + 2 are a list in opening order, sorted by h onto the stack when their F comes up.
// What comes off the stack is exactly the cell a scan of the open list would take. A
// cell whose g falls is stacked again; its old entry is passed over when it comes up.
// Every list is sized once per grid: a search allocates nothing.
//
// The search reads the cells' free flags (and sizes its lists) on its first search of a
// node array after the array was sized (NodeArray2D::Resize); the grid is sampled once,
// so a cell's flag changed later in place is not seen. Grids of more than kMaxCells cells
// are not searched (FindPath answers false).
#include <cstddef>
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
        generation_ = NextGeneration();
    }
    // Different for every sizing of every array: a search knows when to read the cells anew.
    uint64_t Generation() const { return generation_; }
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
    static uint64_t NextGeneration();
    std::vector<Node> nodes_;
    int columns_ = 0, rows_ = 0;
    uint64_t generation_ = 0;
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
    // The most cells a grid may have to be searched.
    static constexpr size_t kMaxCells = size_t(1) << 24;

    // Searches from start to target (cells of nodes). On reaching the target, finalPath
    // becomes the path and the answer is true; an unreachable target leaves finalPath as it
    // was and answers false. A start on the target gives an empty path.
    bool FindPath(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath);

private:
    bool Prepare(NodeArray2D& nodes);
    void NextStamp();
    void PublishOpen(int startG, const uint64_t* entries, int32_t n);

    Node* nodes_ = nullptr;  // the array last searched
    uint64_t generation_ = 0;
    int rows_ = 0;
    uint32_t stride_ = 0;  // cells per column of the padded grid: rows + 2
    uint64_t magic_ = 0;   // for Column
    // The column of a padded cell (p / stride_, by a multiplication).
    uint32_t Column(uint32_t p) const { return uint32_t((static_cast<unsigned __int128>(magic_) * p) >> 64); }
    // Per padded cell, one word: blocked, or open or closed in this search (by stamp), g,
    // when it was opened and the side its parent lies on.
    std::vector<uint64_t> key_;
    // Entries h * 2^32 + padded cell. The stack holds the open cells of the F being
    // expanded, the lowest h on top; the next list those of F + 2 in opening order.
    std::vector<uint64_t> stack_, next_;
    std::vector<int32_t> histogram_;
    uint32_t stamp_ = 0;
};
