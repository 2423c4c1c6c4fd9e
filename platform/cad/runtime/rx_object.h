// Runtime classes: what an object is called, what it is a kind of, and how a file makes a new one.
//
// A class says `RX_DECLARE_CLASS(Name);` in its public part and `RX_DEFINE_CLASS(Name, Parent, ...);` in one source
// file. Its descriptor lives as long as the library that defines it, so `desc()`, `isA()` and `cast()` always work;
// `rxInit()` only makes the class known by name, and `deleteAcRxClass` takes that back.
#pragma once

#include <string_view>
#include <type_traits>

class AcRxObject;

/// How a class is written to files.
struct AcRxClassInfo {
    const wchar_t* dxfName = L"";
    const wchar_t* appName = L"";  ///< Shown in place of an object whose module is missing.
    int dwgVersion = 0;
    int maintenanceVersion = 0;
    int proxyFlags = 0;
};

class AcRxClass {
public:
    using Factory = AcRxObject* (*)();

    AcRxClass(const wchar_t* name, AcRxClass* parent, Factory factory, const AcRxClassInfo& info);
    AcRxClass(const AcRxClass&) = delete;
    AcRxClass& operator=(const AcRxClass&) = delete;
    ~AcRxClass();

    const wchar_t* name() const { return name_; }
    const wchar_t* dxfName() const { return info_.dxfName; }
    const wchar_t* appName() const { return info_.appName; }
    int proxyFlags() const { return info_.proxyFlags; }
    const AcRxClassInfo& info() const { return info_; }
    AcRxClass* myParent() const { return parent_; }

    /// Goes by the registered parents, whatever the C++ bases are. A class derives from itself.
    bool isDerivedFrom(const AcRxClass* other) const {
        for (const AcRxClass* level = this; level; level = level->parent_) {
            if (level == other) return true;
        }
        return false;
    }

    /// A new object that the caller owns; null for an abstract class.
    AcRxObject* create() const { return factory_ ? factory_() : nullptr; }

    /// Protocol extensions stay their maker's property. `addX` and `delX` answer the one they displace.
    AcRxObject* addX(const AcRxClass* protocol, AcRxObject* extension);
    AcRxObject* delX(const AcRxClass* protocol);
    /// The extension of this class or of its nearest ancestor that has one.
    AcRxObject* queryX(const AcRxClass* protocol) const;

private:
    const wchar_t* name_;
    AcRxClass* parent_;
    Factory factory_;
    AcRxClassInfo info_;
};

class AcRxObject {
public:
    virtual ~AcRxObject() = default;

    static AcRxClass* desc();
    virtual AcRxClass* isA() const;
    bool isKindOf(const AcRxClass* other) const { return isA()->isDerivedFrom(other); }
    AcRxObject* queryX(const AcRxClass* protocol) const { return isA()->queryX(protocol); }
};

/// Makes a class known by name. Harmless for a known class; aborts with "Class mismatch" when another has its name.
void newAcRxClass(AcRxClass* rxClass);
/// Forgets a class's name and protocol extensions. Harmless for null and for a class that is not known.
void deleteAcRxClass(AcRxClass* rxClass);
/// Descriptors are linked to their parents from the start, so there is nothing left to build.
inline void acrxBuildClassHierarchy() {}
AcRxClass* acrxFindAcRxClass(std::wstring_view name);
AcRxClass* acrxFindClassByDxfName(std::wstring_view dxfName);

/// Stops the host through the abort handler. The default prints the message and ends the process; a handler that
/// returns lets the failed operation return without effect.
void acrx_abort(const wchar_t* message);
using AcRxAbortHandler = void (*)(const wchar_t* message);
/// Answers the previous handler.
AcRxAbortHandler acrxSetAbortHandler(AcRxAbortHandler handler);

template <class T>
constexpr AcRxClass::Factory AcRxFactoryOf() {
    if constexpr (std::is_default_constructible_v<T>) {
        return []() -> AcRxObject* { return new T; };
    } else {
        return nullptr;
    }
}

// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a class name
#define RX_DECLARE_CLASS(Class)                                                                                     \
    static AcRxClass* desc();                                                                                       \
    AcRxClass* isA() const override;                                                                                \
    static Class* cast(const AcRxObject* object) {                                                                  \
        return object && object->isKindOf(desc()) ? static_cast<Class*>(const_cast<AcRxObject*>(object)) : nullptr; \
    }                                                                                                               \
    static constexpr const wchar_t* className() {                                                                   \
        return L"" #Class;                                                                                          \
    }                                                                                                               \
    static void rxInit()
// NOLINTEND(bugprone-macro-parentheses)

/// The arguments after the parent initialise an `AcRxClassInfo`: none, `.dxfName = L"X", ...`, or a whole one.
#define RX_DEFINE_CLASS(Class, Parent, ...)                                                                           \
    AcRxClass* Class::desc() {                                                                                        \
        static AcRxClass descriptor(className(), Parent::desc(), AcRxFactoryOf<Class>(), AcRxClassInfo{__VA_ARGS__}); \
        return &descriptor;                                                                                           \
    }                                                                                                                 \
    AcRxClass* Class::isA() const {                                                                                   \
        return desc();                                                                                                \
    }                                                                                                                 \
    void Class::rxInit() {                                                                                            \
        newAcRxClass(desc());                                                                                         \
    }                                                                                                                 \
    static_assert(std::is_base_of_v<Parent, Class>, "cast() relies on the registered parent being a base")

/// For the host's own classes, which are known from the start: `RX_DEFINE_HOST_CLASS(AcDbLine, AcDbCurve, L"LINE");`
#define RX_DEFINE_HOST_CLASS(Class, Parent, ...) \
    RX_DEFINE_CLASS(Class, Parent, __VA_ARGS__); \
    [[maybe_unused]] static const bool kIsKnown##Class = (Class::rxInit(), true)
