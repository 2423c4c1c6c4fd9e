// A covering area worked out of one reading of a family's shape.
//
// The cover pass asks an object for its outline polyline and, later, for the faces of the same area, each of which
// would read the shape afresh: a duct works out its covering plan for each, a tray run reads its map for each, a tee
// classifies its view and works out its contour for each. A family that gives both from one reading makes its
// `MakePolyCurve` and `MakePolyCurveFaces` of two functions of that reading, and its `MakeCoverArea` of the reading and
// the same two functions, so that the area answers what the two questions would have answered when it was made. The
// faces are worked out only when asked, so that anything that working them out tells the user is told when they are
// asked for, as before.
//
// A reading may hold pointers into its object, such as to its map or, through a plan's joints, to its implementation.
// An area is therefore asked only while the key that its polyline is kept by holds, which the object's place in memory
// is part of, and that lasts no longer than the pass; past that it is only destroyed, which reads nothing of them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "connection/interfaces_obj.h"
#include "core/quad.h"

template <class Reading>
class ReadCoverArea final : public CoverArea {
public:
    using BoundaryOf = std::unique_ptr<AcDbPolyline> (*)(const Reading& reading);
    /// Appends the faces, and answers as `MakePolyCurveFaces` does.
    using FacesOf = int (*)(const Reading& reading, std::vector<Quad>& faces);

    ReadCoverArea(Reading reading, BoundaryOf boundary, FacesOf faces)
        : reading_(std::move(reading)), boundary_(boundary), faces_(faces) {}

    std::unique_ptr<AcDbPolyline> Boundary() const override { return boundary_(reading_); }
    int Faces(std::vector<Quad>& faces) const override { return faces_(reading_, faces); }

private:
    Reading reading_;
    BoundaryOf boundary_;
    FacesOf faces_;
};

template <class Reading>
std::unique_ptr<CoverArea> MakeReadCoverArea(Reading reading, typename ReadCoverArea<Reading>::BoundaryOf boundary,
                                             typename ReadCoverArea<Reading>::FacesOf faces) {
    return std::make_unique<ReadCoverArea<Reading>>(std::move(reading), boundary, faces);
}
