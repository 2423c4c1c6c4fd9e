#pragma once
// What the proxies keep while a clone is made, which lies beside them, so that they keep the layout that siblings
// built against the first headers make them with. It is kept for each mapping apart: a clone made while another waits
// for its ids' translation leaves the other's alone.

class AcDbIdMapping;

/// Names the mapping whose clone reads and writes objects from here to the end of the scope, so that what a proxy
/// keeps for its clone is kept under that mapping. Scopes nest: the one before is named again at the end.
class ProxyCloneScope {
public:
    explicit ProxyCloneScope(const AcDbIdMapping& mapping);
    ~ProxyCloneScope();
    ProxyCloneScope(const ProxyCloneScope&) = delete;
    ProxyCloneScope& operator=(const ProxyCloneScope&) = delete;

private:
    const AcDbIdMapping* outer_;
};

/// Forgets what the proxies' clones kept under `mapping` for their ids' translation, once its clone is finished or
/// taken back, or the mapping is gone: a clone that fails keeps it to the end.
void ForgetProxyClones(const AcDbIdMapping& mapping);
