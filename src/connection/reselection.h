// Working out covers makes selections of its own, which replace the user's "previous" one. After a move, the command
// "ReSelOrig" therefore selects the moved objects once more.
#pragma once

class CString;

/// Remembers the running command and its selection, and posts "ReSelOrig".
void PostReselection(const CString& command);
void CancelReselection();

/// The command "ReSelOrig": starts the remembered command on the remembered selection and leaves it at once.
void ReSelOrig();
