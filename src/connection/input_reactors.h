// The two listeners to the user's picks. The relation reactor attaches each while its command runs.
#pragma once

#include "cad/editor/reactors.h"

/// MATCHPROP: remembers the object picked first, and lets it copy its parameters to those picked afterwards.
class TDbPipeMatchPropertiesReactor : public AcEdInputContextReactor {
public:
    void ForgetSource() { source_.setNull(); }

    void endGetPoint(int status, const AcGePoint3d& point, const wchar_t* keyword) override;
    void endSSGet(int status, const AcDbObjectIdArray& selected) override;

private:
    void CopyTo(const AcDbObjectIdArray& selected) const;

    AcDbObjectId source_;
};

/// STRETCH: fills the stretch selection.
class TDbDuctStretchRactor : public AcEdInputContextReactor {
public:
    void endSSGet(int status, const AcDbObjectIdArray& selected) override;
};
