/*
 * Forwards a peek to the id table's lookup, whose header peek.h does not include.
 */
#include "cad/database/peek.h"

#include "cad/database/id_table.h"

const AcDbObject* acdbPeekObject(AcDbObjectId id) {
    return Peek(id);
}
