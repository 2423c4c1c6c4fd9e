// The joints that objects name in their own data, found again when a file brings them without their entries.
//
// A DXF file holds no connection record, nor does one that WBLOCK wrote. What each object keeps of its partners is then
// all there is: its map's partner keys, whose handles the file translates. Where two objects name each other, that is
// their joint, wherever their ports lie, since objects moved apart stay joined and copies may lie on their originals.
// Ports alone cannot tell those apart. A joint named on one side only is not made here.
#pragma once

#include <unordered_map>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

/// The ports that hold a joint named on both sides, which no search for a facing port may take.
class HeldPorts {
public:
    struct Port {
        AcDbObjectId owner;
        AcGePoint3d at;
    };

    /// Many at once, as a drawing's named joints come, kept in one list sorted by owner.
    HeldPorts() = default;
    explicit HeldPorts(std::vector<Port> ports);
    /// One more, as a search joins two objects that the record did not know.
    void Add(AcDbObjectId owner, const AcGePoint3d& at) { added_[owner].push_back(at); }
    bool Holds(AcDbObjectId owner, const AcGePoint3d& at) const;

private:
    std::vector<Port> sorted_;
    std::unordered_map<AcDbObjectId, std::vector<AcGePoint3d>> added_;
};

class TDbInterfacesObj;

/// An object that the map keeps under a partner key ("IdCNT1", ...), and how many keys name it. The map is the object's
/// own word, but a duct or a fitting may keep a partner at one port's key and answer it at another, so the key says
/// only who.
struct NamedPartner {
    AcDbObjectId id;
    int keys;
};

/// The partners that the object's map names, other than itself, each once, in the order in which the map first names
/// them: the word by which two objects name each other here.
void NamedPartners(const TDbInterfacesObj& object, std::vector<NamedPartner>& partners);

/// Enters the objects, which the record does not know yet, with their present ports, and joins each pair of ports
/// where two of them name each other. Answers the ports so joined.
HeldPorts JoinNamedPartners(const AcDbObjectIdArray& ids);
