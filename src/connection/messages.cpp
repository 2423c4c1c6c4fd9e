/*
 * Fills, copies and files the messages that pass a change or an association between objects. The
 * setters for size, grip offset and transform record the kind of change together with its values,
 * so one call leaves both in agreement. Filing is positional: the reader takes back each value in
 * the order in which the writer put it out, so the two must change together.
 */
#include "connection/messages.h"

#include "cad/database/filer.h"
#include "cad/database/object.h"

void TInterfaceModifyMsg::GetSize(double& width, double& height) const {
    width = width_;
    height = height_;
}

void TInterfaceModifyMsg::SetSize(double width, double height) {
    width_ = width;
    height_ = height;
    operation_ = TDb::kOperSize;
}

void TInterfaceModifyMsg::GetSizeDir(AcGeVector3d& first, AcGeVector3d& second) const {
    first = widthDir_;
    second = heightDir_;
}

void TInterfaceModifyMsg::SetSizeDir(const AcGeVector3d& first, const AcGeVector3d& second) {
    widthDir_ = first;
    heightDir_ = second;
}

void TInterfaceModifyMsg::SetMoveGripOffset(const AcGeVector3d& offset) {
    offset_ = offset;
    operation_ = TDb::kOperRelation;
}

void TInterfaceModifyMsg::SetTransform(const AcGeMatrix3d& transform) {
    transform_ = transform;
    operation_ = TDb::kOperTransform;
}

// Goes through the matrix overload, which also sets the operation.
void TInterfaceModifyMsg::SetTransform(const AcGeVector3d& translation) {
    SetTransform(AcGeMatrix3d::translation(translation));
}

// Both arguments are written whatever the answer: flags 1 and 0 give false, yet the caller still
// receives 1 and 0.
bool TInterfaceModifyMsg::GetPreviewObjToCreate(int& first, int& second) const {
    first = firstPreview_;
    second = secondPreview_;
    return first != 0 && second != 0;
}

void TInterfaceModifyMsg::SetPreviewObjToCreate(int first, int second) {
    firstPreview_ = first;
    secondPreview_ = second;
}

// Works on a copy, so one message can be addressed to several neighbours in turn; the operation,
// sizes and directions go along unchanged.
TInterfaceModifyMsg TInterfaceModifyMsg::AddressedTo(AcDbObjectId neighbour, const AcGePoint3d& joint) const {
    TInterfaceModifyMsg copy = *this;
    copy.operateOn_ = neighbour;
    copy.point_ = joint;
    return copy;
}

Acad::ErrorStatus TInterfaceModifyMsg::dwgOutFields(AcDbDwgFiler* filer) const {
    filer->writePoint3d(point_);
    filer->writeUInt16(gripPosition_);
    for (const double value : {width_, height_, elevation_}) filer->writeDouble(value);
    filer->writeVector3d(offset_);
    filer->writeUInt16(static_cast<std::uint16_t>(valid_));
    filer->writeUInt16(static_cast<std::uint16_t>(operation_));
    // The cast keeps the bits, so that a negative flag survives: -1 is filed as 4294967295 and
    // read back as -1.
    for (const std::int32_t flag : {firstPreview_, secondPreview_})
        filer->writeUInt32(static_cast<std::uint32_t>(flag));
    filer->writeSoftPointerId(operateOn_);
    for (const auto& row : transform_.entry) {
        for (const double value : row) filer->writeDouble(value);
    }
    return Acad::eOk;
}

Acad::ErrorStatus TInterfaceModifyMsg::dwgInFields(AcDbDwgFiler* filer) {
    filer->readPoint3d(&point_);
    filer->readUInt16(&gripPosition_);
    for (double* value : {&width_, &height_, &elevation_}) filer->readDouble(value);
    filer->readVector3d(&offset_);
    // The filer fills 16-bit values, while the members have other types, so both pass through
    // locals.
    std::uint16_t valid = 0;
    std::uint16_t operation = 0;
    filer->readUInt16(&valid);
    filer->readUInt16(&operation);
    valid_ = valid;
    operation_ = static_cast<TDb::InterfaceOper>(operation);
    for (std::int32_t* flag : {&firstPreview_, &secondPreview_}) {
        std::uint32_t filed = 0;
        filer->readUInt32(&filed);
        *flag = static_cast<std::int32_t>(filed);
    }
    filer->readSoftPointerId(&operateOn_);
    for (auto& row : transform_.entry) {
        for (double& value : row) filer->readDouble(&value);
    }
    return Acad::eOk;
}

// A result outside -32768 to 32767 wraps: 70000 is kept as 4464.
void TMakeObjAssocMsg::SetInterObjOper(TDb::InterObjOper operation, int result) {
    operation_ = operation;
    result_ = static_cast<std::int16_t>(result);
}

// Keeps the object's id, not its pointer; a null object gives a null id.
void TMakeObjAssocMsg::SetObject(AcDbDatabase* database, const AcDbObject* object) {
    database_ = database;
    operateOn_ = object ? object->objectId() : AcDbObjectId();
}

// Answers 1 even if no message was set, and then hands out a default one.
int TDbInterfaceMsgObj::GetModifyMsg(TInterfaceModifyMsg& message) const {
    message = modify_;
    return 1;
}

int TDbInterfaceMsgObj::GetAssocMsg(TMakeObjAssocMsg& message) const {
    message = assoc_;
    return 1;
}
