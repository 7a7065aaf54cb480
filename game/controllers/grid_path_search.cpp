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
        heapAt_.assign(size_, -1);
        heap_.clear();
        heap_.reserve(size_);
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

bool GridPathSearch::Before(int a, int b) const {
    const Node& na = cells_[a];
    const Node& nb = cells_[b];
    int fa = na.FCost(), fb = nb.FCost();
    if (fa != fb) return fa < fb;
    if (na.ihCost != nb.ihCost) return na.ihCost < nb.ihCost;
    return order_[size_t(a)] < order_[size_t(b)];
}

void GridPathSearch::SiftUp(int at) {
    int cell = heap_[size_t(at)];
    while (at > 0) {
        int parent = (at - 1) / 2;
        if (!Before(cell, heap_[size_t(parent)])) break;
        heap_[size_t(at)] = heap_[size_t(parent)];
        heapAt_[size_t(heap_[size_t(at)])] = at;
        at = parent;
    }
    heap_[size_t(at)] = cell;
    heapAt_[size_t(cell)] = at;
}

void GridPathSearch::SiftDown(int at) {
    int n = int(heap_.size());
    int cell = heap_[size_t(at)];
    for (;;) {
        int child = 2 * at + 1;
        if (child >= n) break;
        if (child + 1 < n && Before(heap_[size_t(child + 1)], heap_[size_t(child)])) ++child;
        if (!Before(heap_[size_t(child)], cell)) break;
        heap_[size_t(at)] = heap_[size_t(child)];
        heapAt_[size_t(heap_[size_t(at)])] = at;
        at = child;
    }
    heap_[size_t(at)] = cell;
    heapAt_[size_t(cell)] = at;
}

void GridPathSearch::Push(int cell) {
    heap_.push_back(cell);
    SiftUp(int(heap_.size()) - 1);
}

int GridPathSearch::Pop() {
    int top = heap_.front();
    int last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
        heap_.front() = last;
        heapAt_[size_t(last)] = 0;
        SiftDown(0);
    }
    return top;
}

bool GridPathSearch::FindPath(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath) {
    if (!start || !target || nodes.Empty()) return false;
    Prepare(nodes, finalPath);
    const int columns = nodes.Columns(), rows = nodes.Rows();
    uint32_t opened = 0;
    int s = nodes.IndexOf(start);
    openStamp_[size_t(s)] = stamp_;
    order_[size_t(s)] = opened++;
    Push(s);
    while (!heap_.empty()) {
        int current = Pop();
        openStamp_[size_t(current)] = 0;
        closedStamp_[size_t(current)] = stamp_;
        Node& cur = cells_[current];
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
            if (!n.bIsWall || closedStamp_[size_t(nb)] == stamp_) continue;
            bool open = openStamp_[size_t(nb)] == stamp_;
            if (open && cost >= n.igCost) continue;
            n.igCost = cost;
            n.ihCost = GetManhattenDistance(n, *target);
            n.ParentNode = &cur;
            if (open) {
                SiftUp(heapAt_[size_t(nb)]);  // only its g fell: it can only move up
            } else {
                openStamp_[size_t(nb)] = stamp_;
                order_[size_t(nb)] = opened++;
                Push(nb);
            }
        }
    }
    return false;
}
