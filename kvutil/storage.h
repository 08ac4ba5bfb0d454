#pragma once

// The host's tables in SQLite files, recordsets and the section library.

#include "kvutil/environment.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/Field.h"
#include "kvutil/storage/Recordset.h"
#include "kvutil/storage/Register.h"
#include "kvutil/storage/ResultTables.h"
#include "kvutil/storage/SectionLibrary.h"
#include "kvutil/storage/SectionTables.h"
#include "kvutil/storage/Table.h"
#include "kvutil/storage/sqlite3pp.h"
