// System variables, by names that ignore case.
//
// Both calls answer RTNORM, or RTERROR for an unknown name, a value of the wrong type or a variable that cannot be
// set; a failed read leaves the value alone. An int is good for a real, and points and vectors are one type.
//
//     int     CMDECHO CVPORT ISOLINES OSMODE PICKBOX VIEWMODE
//     real    BACKZ ELEVATION FRONTZ LENSLENGTH VIEWSIZE VIEWTWIST
//     point   SCREENSIZE; TARGET VIEWCTR VIEWDIR, which are in the current UCS
//     text    USERS1 to USERS5; CMDNAMES, read-only, with an apostrophe before each nested command
#pragma once

#include "cad/editor/result_codes.h"
#include "cad/geometry/point.h"
#include "system/wide_string.h"

int acedGetVar(const wchar_t* name, int& value);
int acedGetVar(const wchar_t* name, double& value);
int acedGetVar(const wchar_t* name, AcGePoint3d& value);
int acedGetVar(const wchar_t* name, AcGeVector3d& value);
int acedGetVar(const wchar_t* name, CString& value);

int acedSetVar(const wchar_t* name, int value);
int acedSetVar(const wchar_t* name, double value);
int acedSetVar(const wchar_t* name, const AcGePoint3d& value);
int acedSetVar(const wchar_t* name, const CString& value);

/// The variable's value, or the fallback when it cannot be read as that type.
template <class T>
T SystemVariable(const wchar_t* name, T fallback = {}) {
    acedGetVar(name, fallback);
    return fallback;
}
