// The statuses that the host's operations answer. Callers compare them as numbers, so the numbers are fixed.
#pragma once

namespace Acad {

enum ErrorStatus : int {
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eInvalidOpenState = 8,
    eHandleExists = 10,
    eNullHandle = 11,
    eUnknownHandle = 13,
    eNullObjectPointer = 15,
    eNullObjectId = 16,
    eKeyNotFound = 22,
    eDuplicateKey = 23,
    eInvalidIndex = 24,
    eAlreadyInDb = 26,
    eInvalidExtents = 30,
    eWrongObjectType = 34,
    eWrongDatabase = 35,
    eObjectToBeDeleted = 36,
    eEndOfObject = 40,
    eEndOfFile = 41,
    eNotOpenForRead = 44,
    eNotOpenForWrite = 45,
    eNotThatKindOfClass = 46,
    eMissingDxfField = 48,
    eInvalidDxfCode = 50,
    eInvalidResBuf = 51,
    eBadDxfSequence = 52,
    eFilerError = 53,
    eFileAccessErr = 72,
    eWasErased = 80,
    ePermanentlyErased = 81,
    eWasOpenForRead = 82,
    eWasOpenForWrite = 83,
    eHadMultipleReaders = 94,
    eDuplicateRecordName = 95,
    eCannotExplodeEntity = 123,
    eCannotScaleNonUniformly = 134,
    eNoDatabase = 139,
    ePointNotOnEntity = 146,
    eDegenerateGeometry = 151,
    eMakeMeProxy = 301,
};

}  // namespace Acad

/// The enumerator's name, such as L"eWasErased", for messages.
const wchar_t* acadErrorStatusText(Acad::ErrorStatus status);
