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
        maxH_ = nodes.Columns() + nodes.Rows();
        openStamp_.assign(size_, 0);
        closedStamp_.assign(size_, 0);
        order_.assign(size_, 0);
        // Every cell is opened once and entered again at most once per side neighbour.
        pool_.assign(size_ * 4 + 1, Entry{});
        for (Layer& layer : layers_) {
            layer.head.assign(size_t(maxH_) + 1, -1);
            layer.tail.assign(size_t(maxH_) + 1, -1);
        }
        stamp_ = 0;
    }
    if (finalPath.capacity() < size_) finalPath.reserve(size_);  // a path is at most every cell
    if (++stamp_ == 0) {  // wrapped: old stamps could read as current
        std::fill(openStamp_.begin(), openStamp_.end(), 0);
        std::fill(closedStamp_.begin(), closedStamp_.end(), 0);
        stamp_ = 1;
    }
    used_ = 0;
    for (Layer& layer : layers_) Clear(layer);
}

void GridPathSearch::Clear(Layer& layer) {
    std::fill(layer.head.begin(), layer.head.end(), -1);
    std::fill(layer.tail.begin(), layer.tail.end(), -1);
    layer.lowest = maxH_ + 1;
    layer.count = 0;
}

void GridPathSearch::Add(Layer& layer, int h, uint32_t order, int cell) {
    int e = int(used_++);
    pool_[size_t(e)] = {order, cell, -1};
    int& head = layer.head[size_t(h)];
    int& tail = layer.tail[size_t(h)];
    if (head < 0) {
        head = tail = e;
    } else if (pool_[size_t(tail)].order < order) {
        pool_[size_t(tail)].next = e;  // the usual case: opened after everything there
        tail = e;
    } else {
        // A cell whose g fell keeps its older place: in among the others.
        int* link = &head;
        while (*link >= 0 && pool_[size_t(*link)].order < order) link = &pool_[size_t(*link)].next;
        pool_[size_t(e)].next = *link;
        if (*link < 0) tail = e;
        *link = e;
    }
    layer.lowest = std::min(layer.lowest, h);
    ++layer.count;
}

int GridPathSearch::Take(Layer& layer) {
    while (layer.head[size_t(layer.lowest)] < 0) ++layer.lowest;
    int& head = layer.head[size_t(layer.lowest)];
    int e = head;
    head = pool_[size_t(e)].next;
    if (head < 0) layer.tail[size_t(layer.lowest)] = -1;
    --layer.count;
    return e;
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
    // The start keeps the costs it had from the last search (it is taken first anyway):
    // the F its neighbours start from is its g plus its true distance to the target.
    long f = long(start->igCost) + GetManhattenDistance(*start, *target);
    Add(layers_[0], 0, 0, s);
    int cur = 0;  // layers_[cur] holds F == f, the other F == f + 2
    for (;;) {
        if (layers_[cur].count == 0) {
            cur ^= 1;
            f += 2;
            if (layers_[cur].count == 0) return false;  // nothing open: the target is out of reach
        }
        Layer& layer = layers_[cur];
        int current = pool_[size_t(Take(layer))].cell;
        Node& node = cells_[current];
        // An entry left behind when the cell's g fell, or a cell already expanded.
        if (closedStamp_[size_t(current)] == stamp || (current != s && long(node.FCost()) != f)) continue;
        openStamp_[size_t(current)] = 0;
        closedStamp_[size_t(current)] = stamp;
        if (&node == target) {
            GetFinalPath(start, target, finalPath);
            return true;
        }
        // Side neighbours in the order right, left, up, down (column-major: a column is
        // rows cells long).
        const int x = node.iGridX, y = node.iGridY;
        const int next[4] = {x + 1 < columns ? current + rows : -1, x > 0 ? current - rows : -1,
                             y + 1 < rows ? current + 1 : -1, y > 0 ? current - 1 : -1};
        const int cost = node.igCost + 1;
        for (int nb : next) {
            if (nb < 0) continue;
            Node& n = cells_[nb];
            if (!n.bIsWall || closedStamp_[size_t(nb)] == stamp) continue;
            bool open = openStamp_[size_t(nb)] == stamp;
            if (open && cost >= n.igCost) continue;
            n.igCost = cost;
            n.ihCost = GetManhattenDistance(n, *target);
            n.ParentNode = &node;
            if (!open) {
                openStamp_[size_t(nb)] = stamp;
                order_[size_t(nb)] = opened++;
            }
            long nf = long(n.FCost());
            Add(layers_[nf == f ? cur : cur ^ 1], n.ihCost, order_[size_t(nb)], nb);
        }
    }
}
