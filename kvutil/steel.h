#pragma once

// The steel design framework: members, restraints, grades, results and design-code plug-ins.

#include "kvutil/steel/BeamMoment.h"
#include "kvutil/steel/Cloneable.h"
#include "kvutil/steel/CodeShare.h"
#include "kvutil/steel/DesCodeMgr.h"
#include "kvutil/steel/Design.h"
#include "kvutil/steel/MemberPoint.h"
#include "kvutil/steel/MemberResult.h"
#include "kvutil/steel/Restraint.h"
#include "kvutil/steel/Span.h"
#include "kvutil/steel/SteelGrade.h"
#include "kvutil/steel/SteelGradeImp.h"
#include "kvutil/steel/SteelMember.h"
#include "kvutil/steel/SubSpan.h"
#include "kvutil/units.h"
