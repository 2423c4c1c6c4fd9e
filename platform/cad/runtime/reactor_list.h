// The listeners to one source of notifications.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

/// A reactor added twice is there once. One that is removed during a notification is not called any more, and one that
/// is added during it, or removes and adds itself, is not called for it again. A notification knows its listeners by
/// their addresses only, so a reactor must not be freed and replaced while one runs: a new reactor added at the freed
/// one's address would be told of a change that came before it.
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
        // Those listening when it starts are called, from a copy. A drawing is told of every change, nearly always to
        // one or two reactors, so a few are copied without an allocation.
        if (reactors_.size() <= kFew) {
            std::array<Reactor*, kFew> few{};
            const auto end = std::ranges::copy(reactors_, few.begin()).out;
            NotifyEach(std::span(few.begin(), end), notify);
        } else {
            const std::vector<Reactor*> listeners = reactors_;
            NotifyEach(listeners, notify);
        }
    }

private:
    static constexpr std::size_t kFew = 8;

    template <class Function>
    void NotifyEach(std::span<Reactor* const> listeners, Function& notify) const {
        for (Reactor* reactor : listeners) {
            if (Contains(reactor)) notify(*reactor);
        }
    }

    std::vector<Reactor*> reactors_;
};
