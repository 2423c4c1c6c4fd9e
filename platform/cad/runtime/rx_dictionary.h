// Named runtime objects: the system registry and the service dictionary in it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "cad/runtime/rx_object.h"

/// Does not own its entries: whoever removes one deletes it.
class AcRxDictionary : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcRxDictionary);

    AcRxObject* at(std::wstring_view key) const;
    /// `atPut` and `remove` answer the entry they displace, or null.
    AcRxObject* atPut(std::wstring_view key, AcRxObject* object);
    AcRxObject* remove(std::wstring_view key);

private:
    std::map<std::wstring, AcRxObject*, std::less<>> entries_;
};

class AcRxService : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcRxService);
};

/// Holds "DynamicLinker" and "ServiceDictionary", and what the editor enters.
AcRxDictionary* acrxSysRegistry();
AcRxDictionary* acrxServiceDictionary();

/// Enters a new plain service under a name and answers it; null when the name is taken.
AcRxObject* acrxRegisterService(std::wstring_view name);
