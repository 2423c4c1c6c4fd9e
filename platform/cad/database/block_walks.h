// The walks of blocks' entities that are under way, for `AcDbExtents::blockExtsInProgress`.
#pragma once

/// How many walks of a block's entities other than `AcDbExtents::addBlockExt` are under way, one inside another.
int& OtherBlockWalks();
