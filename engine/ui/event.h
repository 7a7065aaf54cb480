#pragma once
// engine/ui: Event, the listener list of widgets (a button's click).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lumo {

class Canvas;

// A list of listeners, like a button's click event.
template <class... Args>
class Event {
public:
    int AddListener(std::function<void(Args...)> fn) {
        listeners_.push_back({next_, std::make_shared<const std::function<void(Args...)>>(std::move(fn))});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return int(listeners_.size()); }
    // Every listener there when it starts, also if one of them changes the list. The list
    // is taken on one shared stack that nested calls extend and cut back, so invoking an
    // event allocates nothing.
    void Invoke(Args... args) const {
        thread_local std::vector<std::shared_ptr<const std::function<void(Args...)>>> pending;
        const size_t base = pending.size();
        for (auto& l : listeners_) pending.push_back(l.second);
        const size_t end = pending.size();
        struct CutBack {  // also when a listener throws
            size_t base;
            ~CutBack() { pending.resize(base); }
        } cut{base};
        for (size_t i = base; i < end; ++i) {
            auto fn = pending[i];  // the stack may move while it runs
            (*fn)(args...);
        }
    }

private:
    std::vector<std::pair<int, std::shared_ptr<const std::function<void(Args...)>>>> listeners_;
    int next_ = 1;
};

}  // namespace lumo
