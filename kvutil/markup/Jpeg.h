#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/Bitmap.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/GlobalMemory.h"

// Saving a picture for a report:
//
//     HGLOBAL dib = BitmapToDib(&bitmap, 24);
//     CString error;
//     DibToJpeg(static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)), 90, L"plan.jpg", &error);
//     GlobalUnlock(dib);
//     GlobalFree(dib);

/// A packed DIB of the bitmap, which the caller frees with `GlobalFree`; null when there is no
/// memory for it. Its pixels are left zero unless `bitCount` is 1, 4, 8, 16, 24 or 32.
KVUTIL_API HGLOBAL BitmapToDib(HBITMAP bitmap, unsigned int bitCount);

/// Writes a packed DIB of 1, 4, 8, 16, 24 or 32 bits as a JPEG file of a quality from 0 to 100.
/// Its rows are stored from the bottom up, or from the top down when its height is negative.
///
/// Gives 1 with `*error` empty, or 0 with the reason in it. The file is written whole beside `path`
/// and then renamed over it, so that a failure, a full disk among them, leaves the old file as it
/// was and no partial one; a file that replaces another keeps its permissions. A link is followed,
/// and `path` must be a file that may be written, or be missing from a folder that may be. With a
/// null `error` nothing is done. The DIB is trusted to hold all the rows that its header
/// announces, after a colour table of the full size.
KVUTIL_API int DibToJpeg(BITMAPINFOHEADER* dib, int quality, CString path, CString* error);
