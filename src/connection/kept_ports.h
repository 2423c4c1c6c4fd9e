// Ports worked out once for a pass over many objects, as rebuilding the joints of a drawing makes.
//
// Such a pass asks each object for its ports again and again: as it enters the object, as it reconciles it, and as each
// neighbour asks whom the object names. An object works its ports out afresh from its map every time, and most
// objects (ducts, fittings of either kind and equipment) also ask the connection record who is joined at each port. The
// record changes under the object as the pass joins it, so a kept set holds for as long as both the object and its own
// entries in the record are as they were when the ports were worked out.
#pragma once

#include "connection/interface.h"

class TDbInterfacesObj;

/// While one lives, `PortsOf` keeps the ports that it works out. Scopes may nest; the outermost keeps the ports. For a
/// pass in which an object's ports depend on nothing but the object and its own entries in the record: its blocks,
/// layers and settings stay as they are.
class KeepPorts {
public:
    KeepPorts();
    ~KeepPorts();
    KeepPorts(const KeepPorts&) = delete;
    KeepPorts& operator=(const KeepPorts&) = delete;

private:
    bool isOutermost_;
};

/// The object's ports that answer, in index order, as `Ports` gives them. While a `KeepPorts` lives they are kept, and
/// worked out again only once the object has changed or its entries in the record lie, face or are joined otherwise. An
/// object open for write, which may be half way through a change, or one outside the working drawing, whose ports read
/// another drawing's record, is asked every time.
TInterfaces PortsOf(const TDbInterfacesObj& object);
