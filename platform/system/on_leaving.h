// A scope's last word: an action run on every way out of the scope, a throw included.
#pragma once

#include <utility>

/// Runs its action when it goes, however the scope that holds it ends. Neither copied nor moved, so that it runs once.
template <class Action>
class OnLeaving {
public:
    explicit OnLeaving(Action action) : action_(std::move(action)) {}
    ~OnLeaving() { action_(); }
    OnLeaving(const OnLeaving&) = delete;
    OnLeaving& operator=(const OnLeaving&) = delete;

private:
    Action action_;
};
