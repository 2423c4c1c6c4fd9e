#include "cad/runtime/status.h"

const wchar_t* acadErrorStatusText(Acad::ErrorStatus status) {
#define NAME_OF(name) \
    case Acad::name: return L"" #name
    switch (status) {
        NAME_OF(eOk);
        NAME_OF(eNotImplementedYet);
        NAME_OF(eNotApplicable);
        NAME_OF(eInvalidInput);
        NAME_OF(eOutOfMemory);
        NAME_OF(eInvalidOpenState);
        NAME_OF(eHandleExists);
        NAME_OF(eNullHandle);
        NAME_OF(eUnknownHandle);
        NAME_OF(eNullObjectPointer);
        NAME_OF(eNullObjectId);
        NAME_OF(eKeyNotFound);
        NAME_OF(eDuplicateKey);
        NAME_OF(eInvalidIndex);
        NAME_OF(eAlreadyInDb);
        NAME_OF(eInvalidExtents);
        NAME_OF(eWrongObjectType);
        NAME_OF(eWrongDatabase);
        NAME_OF(eObjectToBeDeleted);
        NAME_OF(eEndOfObject);
        NAME_OF(eEndOfFile);
        NAME_OF(eNotOpenForRead);
        NAME_OF(eNotOpenForWrite);
        NAME_OF(eNotThatKindOfClass);
        NAME_OF(eMissingDxfField);
        NAME_OF(eInvalidDxfCode);
        NAME_OF(eInvalidResBuf);
        NAME_OF(eBadDxfSequence);
        NAME_OF(eFilerError);
        NAME_OF(eFileAccessErr);
        NAME_OF(eWasErased);
        NAME_OF(ePermanentlyErased);
        NAME_OF(eWasOpenForRead);
        NAME_OF(eWasOpenForWrite);
        NAME_OF(eHadMultipleReaders);
        NAME_OF(eDuplicateRecordName);
        NAME_OF(eCannotExplodeEntity);
        NAME_OF(eCannotScaleNonUniformly);
        NAME_OF(eNoDatabase);
        NAME_OF(ePointNotOnEntity);
        NAME_OF(eDegenerateGeometry);
        NAME_OF(eMakeMeProxy);
    }
#undef NAME_OF
    return L"unknown status";
}
