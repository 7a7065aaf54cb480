#include "game/controllers/grid_path_search.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

namespace {
constexpr uint64_t kEntryH = uint64_t(1) << 32;  // h's unit in an entry

// A cell's word, lowest bits first: the side its parent lies on (2 bits); when it was
// opened: the side it was opened from (2 bits) and the count of cells expanded before
// (kCountBits); kCostMax - g, g counted from the start (kCountBits); the mark (the rest):
// all ones when blocked, else open or closed when it equals this search's stamps.
constexpr int kCountBits = 24;  // so at most 2^24 cells
constexpr int kCostShift = kCountBits + 4;
constexpr int kMarkShift = 2 * kCountBits + 4;
constexpr uint64_t kCostMax = (uint64_t(1) << kCountBits) - 1;
constexpr uint64_t kCostUnit = uint64_t(1) << kCostShift;
constexpr uint64_t kOrderBits = ((uint64_t(1) << (kCountBits + 2)) - 1) << 2;
constexpr uint64_t kMarkUnit = uint64_t(1) << kMarkShift;
constexpr uint64_t kBlocked = ~uint64_t(0) << kMarkShift;
constexpr uint32_t kStampMax = uint32_t((kBlocked >> kMarkShift) / 2 - 1);  // 2 * stamp + 1 below all ones

int G(uint64_t key) { return int(kCostMax - ((key >> kCostShift) & kCostMax)); }

// The next layer's entries (in opening order) onto the stack from `base` up, so that they
// come off by the lowest h first and, within an h, in opening order. count has a slot per
// h and one more, all zero, and is left so.
void StackByH(const uint64_t* in, int32_t n, int32_t* count, uint64_t* base) {
    int lowest = std::numeric_limits<int>::max(), highest = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int h = int(in[i] >> 32);
        ++count[h + 1];
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    for (int h = lowest + 1; h <= highest; ++h) count[h + 1] += count[h];
    uint64_t* const top = base + n - 1;
    for (int32_t i = 0; i < n; ++i) *(top - count[in[i] >> 32]++) = in[i];
    std::fill(count + lowest, count + highest + 2, 0);
}
}  // namespace

uint64_t NodeArray2D::NextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

void GetFinalPath(Node* a_StartingNode, Node* a_EndNode, std::vector<Node*>& finalPath) {
    finalPath.clear();
    for (Node* n = a_EndNode; n && n != a_StartingNode; n = n->ParentNode) finalPath.push_back(n);
    std::reverse(finalPath.begin(), finalPath.end());
}

bool GridPathSearch::Prepare(NodeArray2D& nodes) {
    if (nodes_ == nodes.Data() && generation_ == nodes.Generation()) return true;
    const long columns = nodes.Columns(), rows = nodes.Rows();
    const size_t cells = nodes.Size();
    const uint64_t stride = uint64_t(rows + 2);
    static_assert(kMaxCells <= size_t(1) << kCountBits);
    if (cells > kMaxCells || uint64_t(columns + 2) * stride > std::numeric_limits<uint32_t>::max())
        return false;
    nodes_ = nodes.Data();
    generation_ = nodes.Generation();
    rows_ = int(rows);
    stride_ = uint32_t(stride);
    magic_ = std::numeric_limits<uint64_t>::max() / stride + 1;
    key_.assign(size_t(columns + 2) * stride, kBlocked);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (nodes.At(x, y).bIsWall) key_[size_t(x + 1) * stride + size_t(y + 1)] = 0;
    // A cell is in the next list at most once, and on the stack at most twice (from the
    // next list, and once more when its g falls); each list also takes writes past its
    // end that are not kept, and the stack two unused entries at its bottom.
    next_.assign(cells + 1, 0);
    stack_.assign(cells * 2 + 4, 0);
    histogram_.assign(size_t(columns + rows + 2), 0);
    stamp_ = 0;
    return true;
}

void GridPathSearch::NextStamp() {
    if (++stamp_ > kStampMax) {  // the stamps ran out: old marks could read as current
        for (uint64_t& k : key_)
            if (k != kBlocked) k = 0;
        stamp_ = 1;
    }
}

// Writes g, h and the parent of the cells still open at the end (the closed ones had
// theirs written when they were closed) to their Nodes, from their entries.
void GridPathSearch::PublishOpen(int startG, const uint64_t* entries, int32_t n) {
    const ptrdiff_t toParent[4] = {-ptrdiff_t(rows_), ptrdiff_t(rows_), -1, 1};
    const uint64_t* const key = key_.data();
    const uint64_t openKey = uint64_t(stamp_) * 2 * kMarkUnit;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t p = uint32_t(entries[i]);
        const uint64_t k = key[p];
        if (k - openKey >= kMarkUnit) continue;  // closed: written already
        const uint32_t x = Column(p);
        Node& node = nodes_[ptrdiff_t(x - 1) * rows_ + ptrdiff_t(p - x * stride_) - 1];
        node.igCost = startG + G(k);
        node.ihCost = int(entries[i] >> 32);
        node.ParentNode = &node + toParent[k & 3];
    }
}

bool GridPathSearch::FindPath(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath) {
    if (!start || !target || nodes.Empty() || !Prepare(nodes)) return false;
    if (finalPath.capacity() < nodes.Size()) finalPath.reserve(nodes.Size());  // a path is at most every cell
    if (start == target) {
        // Taken first and found: the cells keep their costs, the path is empty.
        finalPath.clear();
        return true;
    }
    NextStamp();
    const int rows = rows_;
    const uint32_t stride = stride_;
    const int s = nodes.IndexOf(start), t = nodes.IndexOf(target);
    const int32_t tx = t / rows + 1, ty = t % rows + 1;  // padded
    const uint32_t ps = uint32_t(s / rows + 1) * stride + uint32_t(s % rows + 1);
    const uint32_t pt = uint32_t(tx) * stride + uint32_t(ty);
    // Cells left of the target's column are below leftOf, right of it at rightOf or above.
    const uint32_t leftOf = uint32_t(tx) * stride, rightOf = uint32_t(tx + 1) * stride;

    uint64_t* const key = key_.data();
    uint64_t* const stack = stack_.data();
    uint64_t* const next = next_.data();
    Node* const cells = nodes_;
    const uint64_t openKey = uint64_t(stamp_) * 2 * kMarkUnit;
    const int startG = start->igCost;
    const ptrdiff_t toParent[4] = {-ptrdiff_t(rows), ptrdiff_t(rows), -1, 1};
    // Per side (right, left, up, down): the step in padded cells.
    const int64_t step[4] = {int64_t(stride), -int64_t(stride), 1, -1};
    uint64_t expanded = 0;
    int32_t top = 2, inNext = 0;

    // The start is expanded first; a blocked start is open for that (and closed after it,
    // which neighbours skip just the same as blocked) and blocked again at the end. Its
    // own g (from an earlier search) is the base of this search's. Its Node is written
    // like any cell's when it is closed, and put back.
    const bool startBlocked = key[ps] == kBlocked;
    key[ps] = openKey | (kCostMax << kCostShift);
    const Node startWas = *start;
    const long startH = std::abs(s / rows + 1 - tx) + std::abs(s % rows + 1 - ty);
    long f = startH;  // F of the layer being expanded, g counted from the start
    stack[top++] = uint64_t(startH) * kEntryH + ps;
    bool found = false;

    // Opens or improves the side neighbours of p in the order right, left, up, down. A
    // neighbour one step nearer the target keeps F, one further has F + 2; cx and cy
    // (-1, 0, 1) give the side the target lies on (its column is right of p's, the same,
    // or left of it; the same for rows), so which are nearer is known here. Which
    // neighbours change follows walls at random, which no branch predictor guesses, so
    // every neighbour is written, with its new values or its old ones.
    //
    // A nearer neighbour has the lowest h of its F, below every other open cell of that F:
    // it is expanded next, before anything else but the other nearer neighbour (one is to
    // a side, the other up or down), so it goes on top of the stack. A further neighbour is
    // always new (an open cell's F is never above F + 2), so the next list is in opening
    // order.
    uint64_t here = 0, newKey = 0, opened = 0;
    uint32_t p = 0;
    auto expand = [&]<int cx, int cy>() __attribute__((always_inline)) {
        constexpr bool nearer[4] = {cx > 0, cx < 0, cy > 0, cy < 0};
        constexpr bool two = cx != 0 && cy != 0;  // a side and up or down both nearer
        uint64_t sideEntry = 0;
        bool sideTook = false;
        auto visit = [&]<int k>() __attribute__((always_inline)) {
            uint64_t& cell = key[p + step[k]];
            const uint64_t was = cell;
            const bool take = was < newKey;
            if constexpr (nearer[k]) {
                const bool fresh = was < openKey;
                const uint64_t o = fresh ? opened | (k << 2) : was & kOrderBits;
                cell = take ? newKey | o | k : was;
                const uint64_t entry = here - kEntryH + uint64_t(step[k]);
                if constexpr (!two) {  // the only nearer one
                    stack[top] = entry;
                    top += int32_t(take);
                } else if constexpr (k < 2) {
                    // The side one goes on top of the up or down one (opened after it),
                    // or alone in the first slot.
                    stack[top + 1] = entry;
                    sideEntry = entry;
                    sideTook = take;
                } else {
                    stack[top] = take ? entry : sideEntry;
                    top += int32_t(take) + int32_t(sideTook);
                    // Unless the up or down one was opened first (its g fell): rare.
                    if (take & sideTook & !fresh) [[unlikely]] {
                        const uint64_t sideOrder = key[uint32_t(stack[top - 1])] & kOrderBits;
                        if ((was & kOrderBits) < sideOrder) std::swap(stack[top - 1], stack[top - 2]);
                    }
                }
            } else {
                // Taken only when new.
                cell = take ? newKey | opened | (k << 2) | k : was;
                next[inNext] = here + kEntryH + uint64_t(step[k]);
                inNext += int32_t(take);
            }
        };
        visit.template operator()<0>();
        visit.template operator()<1>();
        visit.template operator()<2>();
        visit.template operator()<3>();
    };

    for (;;) {
        if (top == 2) {
            if (inNext == 0) break;  // nothing open: the target is out of reach
            StackByH(next, inNext, histogram_.data(), stack + 2);
            top = 2 + inNext;
            inNext = 0;
            f += 2;
        }
        const uint64_t entry = stack[--top];
        p = uint32_t(entry);
        const uint64_t own = key[p];
        if (own - openKey >= kMarkUnit) continue;  // left behind when its g fell: expanded already
        key[p] = own + kMarkUnit;                  // closed
        const long h = long(entry >> 32);
        const uint32_t x = Column(p), y = p - x * stride;
        Node& node = cells[ptrdiff_t(x - 1) * rows + ptrdiff_t(y) - 1];
        node.igCost = startG + int(f - h);
        node.ihCost = int(h);
        node.ParentNode = &node + toParent[own & 3];
        if (p == pt) {
            found = true;
            break;
        }
        here = entry;
        newKey = (own & ~(kCostUnit - 1)) - kCostUnit;  // g one more
        opened = expanded++ << 4;
        switch (int(p >= leftOf) + int(p >= rightOf) + 3 * (int(y >= uint32_t(ty)) + int(y > uint32_t(ty)))) {
            case 0: expand.template operator()<1, 1>(); break;
            case 1: expand.template operator()<0, 1>(); break;
            case 2: expand.template operator()<-1, 1>(); break;
            case 3: expand.template operator()<1, 0>(); break;
            case 5: expand.template operator()<-1, 0>(); break;
            case 6: expand.template operator()<1, -1>(); break;
            case 7: expand.template operator()<0, -1>(); break;
            case 8: expand.template operator()<-1, -1>(); break;
            default: __builtin_unreachable();  // 4 is the target, taken above
        }
    }
    if (startBlocked) key[ps] = kBlocked;
    *start = startWas;
    PublishOpen(startG, stack + 2, top - 2);
    PublishOpen(startG, next, inNext);
    if (found) GetFinalPath(start, target, finalPath);
    return found;
}
