// The ports of anything that sits in a duct network, fitting or equipment, and the protocol that goes with them.
// Whoever is joined at port n is kept under `keys::kPartner[n]`.
#pragma once

#include <optional>
#include <vector>

#include "entity/imp_base.h"
#include "hvac/common/section_shape.h"

struct DuctPort {
    AcGePoint3d at;
    /// Away from the object. It need not be a unit vector.
    AcGeVector3d out;
    SectionShape section = SectionShape::kRectangular;
    double width = 0;
    double height = 0;
};

/// At most four.
using DuctPorts = std::vector<DuctPort>;

/// The first port that is closer to the point than `reach`.
std::optional<int> FindPort(const DuctPorts& ports, const AcGePoint3d& point, double reach = kPortTolerance);

/// Whether the first port at the point faces along `direction` or against it.
bool HasPort(const DuctPorts& ports, const AcGePoint3d& point, const AcGeVector3d& direction);

/// Fills `answer` from the connection record, if that has the port joined to one of the map's partners, and else from
/// the port itself. With `ownKey`, only the partner under that key counts, and no other is answered: for objects whose
/// keys follow their ports, which may be offered one port's partner at another.
void DescribePort(const TDbImpBase& imp, const DuctPort& port, TInterface& answer,
                  std::optional<keys::Key> ownKey = std::nullopt);

/// Whether the id names a duct, a duct fitting or HVAC equipment that has a port to meet this one.
bool CanJoin(AcDbObjectId partner, const DuctPort& port);

/// Stores the partner for the first port at the point that it can join, and answers whether there was one.
bool JoinPort(TDbXDataMap& map, const DuctPorts& ports, const AcGePoint3d& point, AcDbObjectId partner);

/// Leaves the first `count` ports without a partner. A copy starts out so.
void ClearPartners(TDbXDataMap& map, int count);

/// Moves the entries in the connection record from where the ports were to where they are.
void RecordPortMoves(const TDbImpBase& imp, const DuctPorts& before, const DuctPorts& after);

/// A valid message that leaves the consequences of a transform to the tool kits of sibling modules.
TInterfaceModifyMsg ToolKitMessage(AcDbObjectId object, const AcGeMatrix3d& transform = {});

/// For `subErase` of what is inserted into a duct: tells the tool kits, which close the gap.
void AnnounceErase(const TDbImpBase& imp, bool erasing);
