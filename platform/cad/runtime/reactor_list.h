// The listeners to one source of notifications.
#pragma once

#include <vector>

/// A reactor added twice is there once. One that is removed during a notification is not called any more, and one that
/// is added during it, or removes and adds itself, is not called for it again.
template <class Reactor>
class ReactorList {
public:
    void Add(Reactor* reactor) {
        if (reactor && !Contains(reactor)) reactors_.push_back(reactor);
    }
    void Remove(Reactor* reactor) { std::erase(reactors_, reactor); }

    bool Contains(const Reactor* reactor) const {
        for (const Reactor* listed : reactors_) {
            if (listed == reactor) return true;
        }
        return false;
    }

    /// Calls `notify(reactor)`, with a reference, for each reactor in the order of adding.
    template <class Function>
    void Notify(Function notify) const {
        const std::vector<Reactor*> listeners = reactors_;
        for (Reactor* reactor : listeners) {
            if (Contains(reactor)) notify(*reactor);
        }
    }

private:
    std::vector<Reactor*> reactors_;
};
