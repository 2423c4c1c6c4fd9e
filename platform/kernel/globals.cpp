/*
 * Gives the save version and product id their starting values.
 */
#include "kernel/globals.h"

int VyxGeLib::g_nSaveZarnVer = kCurrentSaveVersion;
int g_nProductId = kDefaultProductId;
