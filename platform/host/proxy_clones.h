#pragma once
// What the proxies keep while a clone is made, which lies beside them, so that they keep the layout that siblings
// built against the first headers make them with.

/// Forgets what the proxies' clones kept for their ids' translation, once a clone is finished or taken back: a clone
/// that fails keeps it to the end.
void ForgetProxyClones();
