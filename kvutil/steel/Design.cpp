// The destructors are here so that the library, and not a plug-in that may be unloaded, holds the
// type information of the base classes.

#include "kvutil/steel/Design.h"

#include "kvutil/steel/SteelMember.h"

Korva::Data::Design::CDesign::~CDesign() = default;

Korva::Steel::CSteelMember::~CSteelMember() = default;
