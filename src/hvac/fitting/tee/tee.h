// The duct tee as the entity asks for it. Every answer is read from the map on each call, through `TeeShape`: the
// outlines in "tee_plan.h", the body in "tee_body.h"; the editing, validity and descriptions have files of their own.
#pragma once

#include "hvac/common/duct_fitting.h"
#include "hvac/common/fitting_description.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "hvac/fitting/tee/tee_shape.h"

/// A duct tee: a main run from a start port to an end port, and a branch, in one of nine draw styles.
class THImpHvacTee : public DuctFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;

    AcGeVector3d normal() const override { return TeeNormal(Map()); }
    TeeShape Shape() const { return TeeShape::Read(Map()); }
    /// Whether the start and branch axes meet closely enough for the tee to be drawn from its ports as they stand.
    virtual int DoPortAxesMeet() const { return ::DoPortAxesMeet(Map()); }

    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    std::unique_ptr<CoverArea> MakeCoverArea() const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    /// The V cuts its body; the other styles a prism with straight walls between the port sections.
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    /// Asks the HVAC command module whether the ports fit together, and takes the ports it corrects. `other` gets
    /// the corrected ports too.
    int IsValid(TDbXDataMap* other) override;

    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    Status getEndParam(double& param) const override;
    Status getDistAtParam(double param, double& distance) const override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

protected:
    int FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

private:
    /// What the covering polyline and faces are worked out from.
    struct CoverReading {
        /// The tee's own, which outlives the reading.
        const TDbXDataMap* map = nullptr;
        TeeShape tee;
        TeeView view{};
        /// Whether the reading gives a polyline: it is made for one, and the tee covers, which a single-line one may
        /// not.
        bool covers = false;
        /// Whether it gives faces: it is made for them, and the tee has them, which a single-line one may not.
        bool hasFaces = false;
        /// Worked out where the reading gives either; else empty.
        Contour contour;
    };
    /// What a reading is made for, so that it works out no contour that neither goes on to.
    enum class CoverUse { kBoundary, kFaces, kBoth };
    CoverReading ReadCover(CoverUse use) const;
    static std::unique_ptr<AcDbPolyline> CoverBoundary(const CoverReading& reading);
    static int AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces);

    /// The curves of the outline and the inner lines, into the chains given, by style, section and view.
    int DispatchCurves(TComplexCurve* outline, TComplexCurve* innerLines) const;
    /// Whether the message's point, moved by its offset, already lies on a port: the tee has followed.
    bool IsMovedPointOnPort(const TInterfaceModifyMsg& message) const;
    /// Where the junction grip is shown.
    AcGePoint3d JunctionGrip() const;

    void EditStyle(PaletteRequest& request);
    void EditSection(PaletteRequest& request);
    /// Takes the new curvature, style or section: validates the ports and takes the neighbours along.
    void Refit(bool styleChanged);
};
