/*
 * Moves a two-ended test rod and relays the change to its partners as interface messages, and runs
 * the commands that tests use to create and push rods. A direct transform or a push moves the rod
 * first and then writes a message naming it. A rod handed a message logs it, answers towards its
 * partners and moves itself without writing another.
 */
#include "module/connection/rod.h"

#include "cad/database/filer.h"
#include "connection/message_writer.h"
#include "connection/tool_kit.h"

RX_DEFINE_CLASS(Rod, TDbInterfacesObj, .dxfName = L"TEST_ROD");

int Rod::GetInterface(int index, TInterface& port) const {
    port.SetPosition(ends[index]);
    // Points away from the other end with the rod's length, not a unit vector: a rod from (0, 0,
    // 0) to (1000, 0, 0) gives (-1000, 0, 0) at end 0.
    port.SetOutDir(ends[index] - ends[1 - index]);
    port.SetOwnerId(objectId());
    port.SetConnectObject(partners[index]);
    return 1;
}

int Rod::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    assertWriteEnabled();
    // Only end 0 is compared, so any other point selects end 1.
    partners[at == ends[0] ? 0 : 1] = partner;
    return 1;
}

int Rod::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    heard.push_back(message);
    // Built before the shift, so each answer carries the end's old position, where the partner
    // still is: a rod at 1000 to 2000 pushed by 500 answers with 1000 and 2000.
    for (const int end : {0, 1}) answers.append(message.AddressedTo(partners[end], ends[end]));
    const bool isTransform = message.GetInterfaceOper() == TDb::kOperTransform;
    Shift(isTransform ? message.GetTransform() : AcGeMatrix3d::translation(message.GetMoveGripOffset()));
    if (amend) amend(*this, answers);
    return 1;
}

void Rod::Shift(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    for (AcGePoint3d& end : ends) end.transformBy(transform);
    UpdateInterfaceRec(transform);
}

Acad::ErrorStatus Rod::subTransformBy(const AcGeMatrix3d& transform) {
    Shift(transform);
    TInterfaceModifyMsg message;
    message.SetTransform(transform);
    message.SetMsgOperateOn(objectId());
    TDbInterfaceMsgWrite().WriteInterfaceMsg(message);
    return Acad::eOk;
}

Acad::ErrorStatus Rod::dwgInFields(AcDbDwgFiler* filer) {
    TDbInterfacesObj::dwgInFields(filer);
    // Fields carry no tags, so this order must match dwgOutFields.
    for (AcGePoint3d& end : ends) filer->readPoint3d(&end);
    for (AcDbObjectId& partner : partners) filer->readSoftPointerId(&partner);
    return filer->filerStatus();
}

Acad::ErrorStatus Rod::dwgOutFields(AcDbDwgFiler* filer) const {
    TDbInterfacesObj::dwgOutFields(filer);
    for (const AcGePoint3d& end : ends) filer->writePoint3d(end);
    for (const AcDbObjectId partner : partners) filer->writeSoftPointerId(partner);
    return filer->filerStatus();
}

RodTest::RodTest() {
    EXPECT_TRUE(host.LoadModule(L"vyx_PipeBase.arx"));
    MakeSureDbHasAssocReactor(&host.Drawing());
}

RodTest::~RodTest() {
    EXPECT_EQ(host.Drawing().openObjectCount(), 0);
    // These are static and would otherwise carry over into the next test.
    Rod::heard.clear();
    Rod::copiedTo.removeAll();
    Rod::amend = nullptr;
}

AcDbObjectId RodTest::Add(const AcGePoint3d& start, const AcGePoint3d& end) {
    auto rod = std::make_unique<Rod>();
    rod->ends[0] = start;
    rod->ends[1] = end;
    AcDbObjectId id;
    RunCommand(L"ADD", {}, [&] {
        id = host.Drawing().append(std::move(rod));
        return Acad::eOk;
    });
    return id;
}

AcDbObjectIdArray RodTest::AddRun(int count) {
    AcDbObjectIdArray ids;
    for (int i = 0; i < count; ++i) ids.append(Add({1000.0 * i, 0, 0}, {1000.0 * (i + 1), 0, 0}));
    return ids;
}

void RodTest::Push(AcDbObjectId id, TInterfaceModifyMsg message, const wchar_t* command) {
    message.SetMsgOperateOn(id);
    RunCommand(command, {id}, [&] {
        // Moves by the grip offset even if the message holds a transform. The temporary pointer is
        // gone before the message is written.
        TAcDbObjectPtr<Rod>(id, AcDb::kForWrite)->Shift(AcGeMatrix3d::translation(message.GetMoveGripOffset()));
        TDbInterfaceMsgWrite().WriteInterfaceMsg(message);
        return Acad::eOk;
    });
}

void RodTest::Push(AcDbObjectId id, const AcGeVector3d& offset, const wchar_t* command) {
    TInterfaceModifyMsg message;
    message.SetMoveGripOffset(offset);
    Push(id, message, command);
}

AcDbObjectIdArray RodTest::Hearers() {
    AcDbObjectIdArray ids;
    for (const TInterfaceModifyMsg& message : Rod::heard) ids.append(message.GetMsgOperateOn());
    return ids;
}
