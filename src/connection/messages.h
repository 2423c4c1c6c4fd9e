// The messages by which a changed object tells its neighbours what happened. They are plain values.
#pragma once

#include <cstdint>

#include "cad/database/object_id.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"
#include "cad/runtime/status.h"
#include "connection/protocol_types.h"
#include "connection/value_list.h"
#include "core/export.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObject;

/// A change of one object. `SetSize`, `SetMoveGripOffset` and `SetTransform` also set the operation, so a writer
/// that wants another one sets it last.
class PIPEBASE_API TInterfaceModifyMsg {
public:
    TInterfaceModifyMsg() = default;
    TInterfaceModifyMsg(const TInterfaceModifyMsg&) = default;
    TInterfaceModifyMsg& operator=(const TInterfaceModifyMsg&) = default;
    virtual ~TInterfaceModifyMsg() = default;

    /// As written, where the change is; as handed to a neighbour, where that neighbour was joined before it.
    AcGePoint3d GetMsgPoint() const { return point_; }
    void SetMsgPoint(const AcGePoint3d& point) { point_ = point; }

    /// A `TDb::Position`, kept in 16 bits; 65535 when unset.
    int GetGripPosition() const { return gripPosition_; }
    void SetGripPosition(int position) { gripPosition_ = static_cast<std::uint16_t>(position); }

    void GetSize(double& width, double& height) const;
    void SetSize(double width, double height);

    /// The directions along which the width and the height apply.
    void GetSizeDir(AcGeVector3d& first, AcGeVector3d& second) const;
    void SetSizeDir(const AcGeVector3d& first, const AcGeVector3d& second);

    double GetElevation() const { return elevation_; }
    void SetElevation(double elevation) { elevation_ = elevation; }

    AcGeVector3d GetMoveGripOffset() const { return offset_; }
    void SetMoveGripOffset(const AcGeVector3d& offset);

    int IsMsgValidate() const { return valid_; }
    void SetMsgValidate(int valid) { valid_ = valid; }

    TDb::InterfaceOper GetInterfaceOper() const { return operation_; }
    void SetInterfaceOper(TDb::InterfaceOper operation) { operation_ = operation; }

    AcGeMatrix3d GetTransform() const { return transform_; }
    void SetTransform(const AcGeMatrix3d& transform);
    void SetTransform(const AcGeVector3d& translation);

    AcDbObjectId GetMsgOperateOn() const { return operateOn_; }
    void SetMsgOperateOn(AcDbObjectId id) { operateOn_ = id; }

    /// Answers whether both flags are set.
    bool GetPreviewObjToCreate(int& first, int& second) const;
    void SetPreviewObjToCreate(int first, int second);

    /// A copy of this message for the object that was joined at `joint`.
    TInterfaceModifyMsg AddressedTo(AcDbObjectId neighbour, const AcGePoint3d& joint) const;

    /// The size directions are not filed, and nothing is in DXF.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler*) const { return Acad::eOk; }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler*) { return Acad::eOk; }

private:
    AcGePoint3d point_;
    std::uint16_t gripPosition_ = 0xFFFF;
    double width_ = 0;
    double height_ = 0;
    AcGeVector3d widthDir_;
    AcGeVector3d heightDir_;
    double elevation_ = 0;
    AcGeVector3d offset_;
    std::int32_t valid_ = 0;
    TDb::InterfaceOper operation_ = TDb::kOperRelation;
    AcGeMatrix3d transform_;
    AcDbObjectId operateOn_;
    std::int32_t firstPreview_ = 0;
    std::int32_t secondPreview_ = 0;
};

class PIPEBASE_API TInterfaceModifyMsgs : public ValueList<TInterfaceModifyMsg> {
public:
    /// Set by a notified object whose answers may go back to objects that the change has already passed.
    int IsFlowBackFlag() const { return flowBack_; }
    void SetFlowBackFlag(int flowBack) { flowBack_ = flowBack; }

private:
    std::int32_t flowBack_ = 0;
};

/// An association made or broken. The module only queues these for its siblings.
class PIPEBASE_API TMakeObjAssocMsg {
public:
    TMakeObjAssocMsg() = default;
    TMakeObjAssocMsg(const TMakeObjAssocMsg&) = default;
    TMakeObjAssocMsg& operator=(const TMakeObjAssocMsg&) = default;
    virtual ~TMakeObjAssocMsg() = default;

    /// The result is kept in 16 bits.
    void SetInterObjOper(TDb::InterObjOper operation, int result);
    TDb::InterObjOper GetInterObjOper() const { return operation_; }
    int GetInterObjOperRes() const { return result_; }

    void SetObject(AcDbDatabase* database, const AcDbObject* object);
    AcDbDatabase* GetDb() const { return database_; }
    AcDbObjectId GetMsgOperateOn() const { return operateOn_; }

private:
    TDb::InterObjOper operation_{};
    std::int16_t result_ = 0;
    AcDbDatabase* database_ = nullptr;
    AcDbObjectId operateOn_;
};

class PIPEBASE_API TMakeObjAssocMsgs : public ValueList<TMakeObjAssocMsg> {};

/// One message of each kind, for a sibling module that keeps both in one queue.
class PIPEBASE_API TDbInterfaceMsgObj {
public:
    TDbInterfaceMsgObj() = default;
    TDbInterfaceMsgObj(const TDbInterfaceMsgObj&) = default;
    TDbInterfaceMsgObj& operator=(const TDbInterfaceMsgObj&) = default;
    virtual ~TDbInterfaceMsgObj() = default;

    void SetModifyMsg(const TInterfaceModifyMsg& message) { modify_ = message; }
    void SetAssocMsg(const TMakeObjAssocMsg& message) { assoc_ = message; }
    int GetModifyMsg(TInterfaceModifyMsg& message) const;
    int GetAssocMsg(TMakeObjAssocMsg& message) const;

private:
    TInterfaceModifyMsg modify_;
    TMakeObjAssocMsg assoc_;
};
