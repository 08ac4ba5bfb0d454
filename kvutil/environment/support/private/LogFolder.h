#pragma once

#include "kvutil/platform/CString.h"

/// The folder for logs and dumps in a temporary folder, with a separator at its end.
CString LogFolderIn(const CString& temporaryFolder);

/// Creates such a folder if need be. In a temporary folder that all users share, it is shared in
/// the same way, or the first user to log would shut out the others.
bool CreateLogFolder(const CString& folder);
