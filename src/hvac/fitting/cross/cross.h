// The duct cross as the entity asks for it. Every answer is read from the map on each call, through `CrossShape`:
// the outlines in "cross_plan.h", the body in "cross_body.h"; the editing and descriptions have files of their own.
#pragma once

#include "hvac/common/duct_fitting.h"
#include "hvac/common/fitting_description.h"
#include "hvac/fitting/cross/cross_shape.h"

/// A duct cross: a main run from a start port to an end port, and a branch to either side of it.
class THImpHvacCross : public DuctFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;

    /// "Vt0" × "Vt3" as it comes: other modules read the plane's sense and size from it.
    AcGeVector3d normal() const override;
    CrossShape Shape(bool keepWidths = true) const { return CrossShape::Read(Map(), keepWidths); }
    /// Whether every branch axis meets both axes of the main run, so that the body can be built on them.
    int DoPortAxesMeet() const;

    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    /// The six faces of a prism on the port sections: top, bottom and the walls between neighbouring ports.
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    /// Checks that the ports fit together for the style. `other` gets nothing: the ports stay where they are.
    int IsValid(TDbXDataMap* other) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

    /// Whether a neighbour's move may take the whole cross along: its main run is straight and its branches square to
    /// it, or it is a round socket or mitred cross moved along or across its main run.
    int CanMoveAsWhole(const TInterfaceModifyMsg& message) const;

protected:
    int FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

private:
    void EditStyle(PaletteRequest& request);
    /// Takes the new curvature, style or section: checks the ports and takes the neighbours along.
    void Refit(bool styleChanged);
};
