#pragma once
// What a script's `expect log` / `wait log` (or `expect sent`) can still match: the entries
// written after the last matched one, oldest first. A match drops the entry it matched and
// everything before it, so a run of hours keeps only what came since its last match rather
// than every log line it ever wrote.
#include <cstddef>
#include <deque>
#include <utility>

namespace lumo_app {

template <class T>
class Unmatched {
public:
    static constexpr size_t npos = size_t(-1);

    void Add(T entry) { entries_.push_back(std::move(entry)); }
    size_t Size() const { return entries_.size(); }
    const T& operator[](size_t i) const { return entries_[i]; }

    // The oldest entry that fits, or npos.
    template <class Fits>
    size_t Find(Fits fits) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (fits(entries_[i])) return i;
        return npos;
    }
    // The entry at i was matched: it and all before it can never be matched again.
    void MatchedAt(size_t i) { entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(i + 1)); }

private:
    std::deque<T> entries_;
};

}  // namespace lumo_app
