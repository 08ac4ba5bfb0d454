#pragma once

// Report mark-up: its writers and readers, and its output as HTML, fixed-width text and CSV.

#include "kvutil/markup/ChunkHtml.h"
#include "kvutil/markup/FormattedString.h"
#include "kvutil/markup/HtmlFragments.h"
#include "kvutil/markup/Jpeg.h"
#include "kvutil/markup/KvtFormat.h"
#include "kvutil/markup/KvtFormatCsv.h"
#include "kvutil/markup/KvtNode.h"
#include "kvutil/markup/KvtParser.h"
#include "kvutil/markup/StateWords.h"
#include "kvutil/markup/TreeHtml.h"
#include "kvutil/refdata.h"
