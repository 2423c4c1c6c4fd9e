// The simplest connectable object, written as a sibling module would write one, and a drawing to put it in.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "cad/database/database.h"
#include "cad/editor/edits.h"
#include "cad/editor/host.h"
#include "connection/interfaces_obj.h"
#include "connection/messages.h"

/// A stiff rod with a port at each end. It follows a change by moving as a whole, and passes it on at its other end.
class Rod : public TDbInterfacesObj {
public:
    RX_DECLARE_CLASS(Rod);

    /// Every message that a rod has been handed, in order.
    static inline std::vector<TInterfaceModifyMsg> heard;
    /// Lets a test change the answers.
    static inline void (*amend)(const Rod&, TInterfaceModifyMsgs& answers) = nullptr;

    /// The targets of every match-properties copy from a rod, in order.
    static inline AcDbObjectIdArray copiedTo;

    AcGePoint3d ends[2];
    AcDbObjectId partners[2];

    int GetInterfaceCount() const override { return 2; }
    int GetInterface(int index, TInterface& port) const override;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    void CopyPropertiesTo(AcDbObjectId target, unsigned) override { copiedTo.append(target); }
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& transform) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    void Shift(const AcGeMatrix3d& transform);
};

class RodTest : public testing::Test {
protected:
    RodTest();
    ~RodTest() override;

    AcDbObjectId Add(const AcGePoint3d& start, const AcGePoint3d& end);
    /// Rods 1000 long, end to end along the X axis from the origin.
    AcDbObjectIdArray AddRun(int count);
    /// Runs a command that moves a rod by the message's offset and queues the message for it.
    void Push(AcDbObjectId id, TInterfaceModifyMsg message, const wchar_t* command = L"PUSH");
    void Push(AcDbObjectId id, const AcGeVector3d& offset, const wchar_t* command = L"PUSH");

    static AcGePoint3d StartOf(AcDbObjectId id) { return TAcDbObjectPtr<Rod>(id)->ends[0]; }
    static AcDbObjectId PartnerOf(AcDbObjectId id, int end) { return TAcDbObjectPtr<Rod>(id)->partners[end]; }
    static AcDbObjectIdArray Hearers();

    Host host;
};
