/*
 * Finds a path over a four-neighbour grid with A*, and builds such grids from text. The search
 * stores costs and parent links in the caller's nodes, while the open and closed sets last for one
 * call. On failure finalPath is not touched.
 */
#include "tests/support/grid_path_oracle.h"

#include <algorithm>
#include <unordered_set>

namespace grid_oracle {

namespace {
// The fixed direction order decides the order in which cells join the open list, and so which one
// wins a full tie.
void Neighbours(NodeArray2D& nodes, const Node& n, std::vector<Node*>& out) {
    out.clear();
    const int x = n.iGridX, y = n.iGridY;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        if (Node* nb = nodes.Find(x + dx, y + dy)) out.push_back(nb);
}
}  // namespace

bool FindPathLinear(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath) {
    std::vector<Node*> open{start};
    std::unordered_set<Node*> closed;
    std::vector<Node*> around;
    while (!open.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < open.size(); ++i) {
            Node* n = open[i];
            Node* cur = open[best];
            // Strict comparisons keep the earlier cell on a full tie. With F equal at 10, h 4
            // beats h 6.
            if (n->FCost() < cur->FCost() || (n->FCost() == cur->FCost() && n->ihCost < cur->ihCost)) best = i;
        }
        Node* current = open[best];
        // Erasing keeps the remaining cells in order, which the tie rule relies on; swapping in
        // the last cell would change the winners.
        open.erase(open.begin() + long(best));
        closed.insert(current);
        if (current == target) {
            GetFinalPath(start, target, finalPath);
            return true;
        }
        Neighbours(nodes, *current, around);
        for (Node* n : around) {
            // A false bIsWall excludes the cell, so here the flag being true means it can be
            // walked.
            if (!n->bIsWall || closed.count(n)) continue;
            int cost = current->igCost + GetManhattenDistance(*current, *n);
            bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
            // A cell that is not open is overwritten whatever its igCost, so costs left by an
            // earlier search cannot block it.
            if (cost < n->igCost || !isOpen) {
                n->igCost = cost;
                n->ihCost = GetManhattenDistance(*n, *target);
                n->ParentNode = current;
                if (!isOpen) open.push_back(n);
            }
        }
    }
    return false;
}

void FromText(NodeArray2D& nodes, const std::vector<std::string>& rows) {
    int columns = 0;
    for (const std::string& r : rows) columns = std::max(columns, int(r.size()));
    nodes.Resize(columns, int(rows.size()));
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < int(rows.size()); ++y) {
            // Rows shorter than the widest are filled with free cells: "#.." above "#" gives three
            // columns, with only column 0 blocked.
            bool blocked = x < int(rows[size_t(y)].size()) && rows[size_t(y)][size_t(x)] == '#';
            nodes.At(x, y) = Node(!blocked, {float(x) + 0.5f, 0, float(y) + 0.5f}, x, y);
        }
}

}  // namespace grid_oracle
