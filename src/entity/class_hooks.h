// The two things that a sibling module can hang on an entity class as a whole: the dialog that edits its objects, and
// the kernel's match-properties protocol. Each class that says `DECLARE_CLASS_HOOKS();` has its own pair.
#pragma once

#include <utility>

/// `SetEditMethod` answers the previous method.
#define DECLARE_CLASS_HOOKS()                            \
    static EditMethod g_pEditFun;                        \
    static EditMethod SetEditMethod(EditMethod method) { \
        return std::exchange(g_pEditFun, method);        \
    }                                                    \
    EditMethod GetEditMethod() const override {          \
        return g_pEditFun;                               \
    }                                                    \
    static void InitMatchProtocol(int on)

#define DEFINE_CLASS_HOOKS(Class)             \
    void Class::InitMatchProtocol(int on) {   \
        SwitchMatchProtocol(desc(), on != 0); \
    }                                         \
    TEntityBase::EditMethod Class::g_pEditFun = nullptr
