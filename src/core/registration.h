// What a drawing file says about each of the module's classes. A class is registered by one line in its source file,
//
//     RX_DEFINE_CLASS(TDbHvacDuct, TDbPipeBase, EntityClassInfo(L"VYX_DBHVACDUCT", ProxyNotice::kCapitalised));
//
// and one row in the table of module/classes.cpp. A service needs no third argument.
#pragma once

#include "cad/runtime/rx_object.h"

/// The notice shown in place of an object where the module is missing. Drawings hold it in three spellings.
enum class ProxyNotice {
    kUsual,         ///< "vyx_PipeBase | ..., ..."
    kWithoutComma,  ///< "vyx_PipeBase | ... ..."
    kCapitalised,   ///< "Vyx_PipeBase | ..., ..."
};

/// For an entity, whose proxy allows every edit.
AcRxClassInfo EntityClassInfo(const wchar_t* dxfName, ProxyNotice notice = ProxyNotice::kUsual);

/// For any other database object, whose proxy allows none.
AcRxClassInfo ObjectClassInfo(const wchar_t* dxfName);
