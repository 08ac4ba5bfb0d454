#include "kvutil/steel/Design.h"

namespace Korva::Data::Design {

// Out of line so that the library, and not a plug-in that may be unloaded, holds the type
// information.
CDesign::~CDesign() = default;

}  // namespace Korva::Data::Design
