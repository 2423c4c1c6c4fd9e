// The end cap that closes the open end of a tray run or fitting. It has one port, follows whatever it closes, and has
// no plan drawing of its own; a trough's cap is drawn in 3D as a short open box.
#pragma once

#include "electrical/common/joined_fitting.h"

class TEImpCabEnclosure : public TEImpJoinedFitting {
public:
    int GetInterfaceCount() const override { return 1; }
    /// Its port, as the record has it while it is joined there and as the map places it otherwise, also once it has
    /// been released.
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    using TEImpJoinedFitting::GetInterface;

    /// It moves or turns whole with what it closes, and never takes a size from it. It has no other neighbour to tell.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;

    CString GetXml(const AcGeMatrix3d& transform) const override;
    /// The stored values, with the direction under the name that the creating modules read back.
    CString GetXmlUntransformed() const;

protected:
    tray::Ports PlacePorts() const override;
    /// The body takes the direction's sense only and the port passes it on as it is; the normal keeps its length,
    /// since the walls rise by it times H.
    std::span<const keys::Key> VectorKeys() const override;

private:
    CString WriteXml(const AcGeMatrix3d& transform, const wchar_t* directionName) const;
};
