#pragma once
// Internal: lists of live render components, kept by Awake and OnDestroy.
#include <algorithm>
#include <vector>

namespace lumo::detail {

template <class T>
std::vector<T*>& Registry() {
    static std::vector<T*> list;
    return list;
}
template <class T>
void Register(T* c) {
    auto& l = Registry<T>();
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
}
template <class T>
void Unregister(T* c) {
    auto& l = Registry<T>();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

}  // namespace lumo::detail
