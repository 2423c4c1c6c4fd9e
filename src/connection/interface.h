// Connection points ("ports"): the places where one object can be joined to another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"
#include "connection/value_list.h"
#include "core/export.h"
#include "system/wide_string.h"

class AcGeMatrix3d;
class TInterfaceModifyMsg;

/// One port of a connectable object: where it lies, which way it faces, and who is joined there.
/// The mid point, the type and the two rules mean something to the object families and to sibling modules only.
class PIPEBASE_API TInterface {
public:
    TInterface() = default;
    TInterface(const TInterface& other);
    /// Takes the description over, so that a list of ports grows without copying each one's.
    TInterface(TInterface&& other) noexcept = default;
    /// Like `CopyFrom`, and unlike the copy constructor, leaves the mid point as it is.
    TInterface& operator=(const TInterface& other);
    /// The same as the copy, the mid point left as it is, but takes the description over.
    TInterface& operator=(TInterface&& other) noexcept;
    virtual ~TInterface() = default;

    /// Copies everything but the mid point.
    void CopyFrom(const TInterface& other);
    /// Clears everything but the mid point, the type and the not-compare rule.
    void Reset();

    AcGePoint3d& GetPosition() { return position_; }
    AcGePoint3d GetPosition() const { return position_; }
    void SetPosition(const AcGePoint3d& position) { position_ = position; }

    AcGePoint3d& GetMidPoint() { return midPoint_.value; }
    AcGePoint3d GetMidPoint() const { return midPoint_.value; }
    void SetMidPoint(const AcGePoint3d& midPoint) { midPoint_.value = midPoint; }

    /// Points away from the owner. It need not be a unit vector.
    AcGeVector3d& GetOutDir() { return outDir_; }
    AcGeVector3d GetOutDir() const { return outDir_; }
    void SetOutDir(const AcGeVector3d& outDir) { outDir_ = outDir; }

    /// Null while the port is free.
    AcDbObjectId GetConnectObject() const { return connectObject_; }
    void SetConnectObject(AcDbObjectId id) { connectObject_ = id; }

    AcDbObjectId GetOwnerId() const { return owner_; }
    void SetOwnerId(AcDbObjectId id) { owner_ = id; }

    /// Sizes are kept in single precision.
    void GetSize(double& width, double& height) const;
    void SetSize(double width, double height);

    short GetType() const { return type_; }
    void SetType(short type) { type_ = type; }

    int GetCompareRule() const { return compareRule_; }
    int GetNotCompareRule() const { return notCompareRule_; }
    void SetCompareRule(int compareRule, int notCompareRule);

    /// Leaves `text` untouched when the port has no description.
    void GetDescr(CString& text) const;
    /// Null removes the description.
    void SetDescr(const wchar_t* text);

    /// Transforms the position and the direction.
    void TransformBy(const AcGeMatrix3d& transform);
    /// Turns a port that the message's transform has moved into its partner's port, which has not moved yet.
    void OtherBeforeTransformBy(const TInterfaceModifyMsg& message);

private:
    /// What a port constructed from another takes along, and a port assigned another keeps as it is.
    template <class T>
    struct KeptOnAssignment {
        T value;

        KeptOnAssignment() = default;
        KeptOnAssignment(const KeptOnAssignment&) = default;
        KeptOnAssignment& operator=(const KeptOnAssignment&) noexcept { return *this; }
        ~KeptOnAssignment() = default;
    };

    AcGePoint3d position_;
    KeptOnAssignment<AcGePoint3d> midPoint_;
    AcGeVector3d outDir_;
    AcDbObjectId connectObject_;
    AcDbObjectId owner_;
    float width_ = 0;
    float height_ = 0;
    /// Never changed once made, so that a copy of the port shares it rather than copying the text.
    std::shared_ptr<const std::wstring> description_;
    std::int16_t type_ = 0;
    std::int16_t compareRule_ = 0;
    std::int16_t notCompareRule_ = 0;
};

class PIPEBASE_API TInterfaces : public ValueList<TInterface> {};

/// Whatever reports ports by index: a connectable entity, or the implementation behind one.
class PIPEBASE_API PortSource {
public:
    virtual int GetInterfaceCount() const = 0;
    /// Answers 0 when there is no such port.
    virtual int GetInterface(int index, TInterface& port) const = 0;

    /// The ports that answer, in index order.
    TInterfaces Ports() const;

protected:
    ~PortSource() = default;
};
