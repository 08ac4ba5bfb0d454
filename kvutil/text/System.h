#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Three lines joined by "\r\n": the processor's name, and whether it has AVX and AVX2.
KVUTIL_API CString ProcessorDetails();

/// The first line of "param.txt" in `folder`, with a blank after it. Empty when the file cannot be
/// read.
KVUTIL_API CString GetPortalCommandLine(const CString& folder);

/// Opens `folder + name`, so `folder` must end with a separator, and does not wait.
///
/// A program is started in `folder` with `parameters`, which are split at white space outside
/// double quotes and never seen by a shell. Any other file or folder goes to the desktop's program
/// for it, without the parameters. With an empty `folder`, `name` may also be a link or a program
/// on the `PATH`. False when nothing was started.
KVUTIL_API bool StartExternalApplication(const CString& name, const CString& folder,
                                         const CString& parameters);

}  // namespace Korva
