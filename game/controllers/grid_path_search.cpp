#include "game/controllers/grid_path_search.h"

#include <algorithm>

void GetFinalPath(Node* a_StartingNode, Node* a_EndNode, std::vector<Node*>& finalPath) {
    finalPath.clear();
    for (Node* n = a_EndNode; n && n != a_StartingNode; n = n->ParentNode) finalPath.push_back(n);
    std::reverse(finalPath.begin(), finalPath.end());
}

void GridPathSearch::Prepare(NodeArray2D& nodes, std::vector<Node*>& finalPath) {
    if (cells_ != nodes.Data() || size_ != nodes.Size()) {
        cells_ = nodes.Data();
        size_ = nodes.Size();
        openStamp_.assign(size_, 0);
        closedStamp_.assign(size_, 0);
        order_.assign(size_, 0);
        heap_.clear();
        // Every cell is opened once and pushed again at most once per side neighbour.
        heap_.reserve(size_ * 4 + 1);
        stamp_ = 0;
    }
    if (finalPath.capacity() < size_) finalPath.reserve(size_);  // a path is at most every cell
    if (++stamp_ == 0) {  // wrapped: old stamps could read as current
        std::fill(openStamp_.begin(), openStamp_.end(), 0);
        std::fill(closedStamp_.begin(), closedStamp_.end(), 0);
        stamp_ = 1;
    }
    heap_.clear();
}

namespace {
uint64_t Rank(const Node& n) { return uint64_t(uint32_t(n.FCost())) << 32 | uint32_t(n.ihCost); }
}  // namespace

void GridPathSearch::Push(Entry e) {
    heap_.push_back(e);
    size_t at = heap_.size() - 1;
    while (at > 0) {
        size_t parent = (at - 1) / 2;
        if (!(e < heap_[parent])) break;
        heap_[at] = heap_[parent];
        at = parent;
    }
    heap_[at] = e;
}

GridPathSearch::Entry GridPathSearch::Pop() {
    Entry top = heap_.front();
    Entry last = heap_.back();
    heap_.pop_back();
    size_t n = heap_.size();
    if (n == 0) return top;
    size_t at = 0;
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= n) break;
        if (child + 1 < n && heap_[child + 1] < heap_[child]) ++child;
        if (!(heap_[child] < last)) break;
        heap_[at] = heap_[child];
        at = child;
    }
    heap_[at] = last;
    return top;
}

bool GridPathSearch::FindPath(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath) {
    if (!start || !target || nodes.Empty()) return false;
    Prepare(nodes, finalPath);
    const int columns = nodes.Columns(), rows = nodes.Rows();
    const uint32_t stamp = stamp_;
    uint32_t opened = 0;
    int s = nodes.IndexOf(start);
    openStamp_[size_t(s)] = stamp;
    order_[size_t(s)] = opened++;
    Push({Rank(*start), 0, s});
    while (!heap_.empty()) {
        Entry e = Pop();
        int current = e.cell;
        Node& cur = cells_[current];
        // An entry left behind when the cell's g fell, or a cell already expanded.
        if (closedStamp_[size_t(current)] == stamp || e.rank != Rank(cur)) continue;
        openStamp_[size_t(current)] = 0;
        closedStamp_[size_t(current)] = stamp;
        if (&cur == target) {
            GetFinalPath(start, target, finalPath);
            return true;
        }
        // Side neighbours in the order right, left, up, down (column-major: a column is
        // rows cells long).
        const int x = cur.iGridX, y = cur.iGridY;
        const int next[4] = {x + 1 < columns ? current + rows : -1, x > 0 ? current - rows : -1,
                             y + 1 < rows ? current + 1 : -1, y > 0 ? current - 1 : -1};
        const int cost = cur.igCost + 1;
        for (int nb : next) {
            if (nb < 0) continue;
            Node& n = cells_[nb];
            if (!n.bIsWall || closedStamp_[size_t(nb)] == stamp) continue;
            bool open = openStamp_[size_t(nb)] == stamp;
            if (open && cost >= n.igCost) continue;
            n.igCost = cost;
            n.ihCost = GetManhattenDistance(n, *target);
            n.ParentNode = &cur;
            if (!open) {
                openStamp_[size_t(nb)] = stamp;
                order_[size_t(nb)] = opened++;
            }
            Push({Rank(n), order_[size_t(nb)], nb});  // a fallen g keeps its place in the order
        }
    }
    return false;
}
