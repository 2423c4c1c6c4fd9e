// Equipment that sits inline in a duct run, between two duct ends: valves and duct fans. Its two ports lie at the
// ends of its axis, facing out along it, and are computed from its shape rather than stored.
#pragma once

#include <optional>

#include "connection/kept_ports.h"
#include "entity/imp_spec_equipment.h"
#include "entity/object_kind.h"
#include "entity/shape_keys.h"
#include "hvac/common/duct_ports.h"

class InlineEquipment : public TImpSpecEquipment {
public:
    /// The start port, then the end port.
    virtual DuctPorts ReadPorts() const = 0;
    /// `ReadPorts`, kept while the joints are rebuilt.
    MapReading<DuctPorts> KeptPorts() const;

    int GetInterfaceCount() const override { return 2; }
    /// The connection record's entry where it holds the port joined to one of the neighbours.
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterfaceAt(const AcGePoint3d& at) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TImpSpecEquipment::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// Forgets the first neighbour that is `partner`.
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

protected:
    /// How far from a port a point may lie and still name it when a port is looked up.
    virtual double LookupReach() const { return kPortTolerance; }

    /// Carries the shape. A mirror reverses the axis and toggles "I11", so that the plan block keeps its hand, and
    /// swaps the neighbours with the ports that change places.
    void CarryShape(const ShapeKeys& shape, const AcGeMatrix3d& transform) const;
    /// Reverses the axis, and the neighbours with it.
    void ReverseAxis() const;

    /// Starts the duct-drawing command at the port, with the preview of `kind`; `eNotApplicable` without one.
    Status StartDrawingAtPort(int port, TDb::Position grip, const AcGeVector3d& offset, TDb::ObjectKind kind) const;

private:
    /// The index of the port of `ports` that a lookup at `at` finds: the one within `LookupReach` of it.
    std::optional<int> PortAt(const DuctPorts& ports, const AcGePoint3d& at) const;
};
