// The objects whose ports follow a block that an edit has changed from inside.
//
// A valve is as long as its plan block is wide, so an edit of an object inside a block moves the ports of the valves
// placed on that block, and of those placed on any block that holds it: through a reference, or through an object that
// draws it. No notification reaches those valves, which have not changed themselves, so the record's entries of each
// one are checked after those of the objects that the command changed. A change of a plain entity inside a block is not
// noted.
#pragma once

class AcDbDatabase;
class TDbInterfacesObj;

/// Notes the block that holds the object, where that is not model space: its edit may change what the block measures.
void NoteChangedBlockOf(const AcDbDatabase* database, const TDbInterfacesObj& object);

/// Takes the blocks noted since the last call, and brings the record's entries up to the ports of each object in it
/// whose map names one of them, or a block that holds one of them at any depth: a block holds the blocks that its
/// references place and those that its objects' maps name. The entries keep their places in the record's order. Run it
/// once the touched objects' entries are checked. Null is the working drawing.
void FollowChangedBlocks(const AcDbDatabase* database = nullptr);
