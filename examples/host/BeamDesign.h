#pragma once

#include <vector>

#include <kvutil/steel.h>

#include "Building.h"
#include "Sections.h"

namespace Example {

/// A simply supported beam under a strip of floor. Like all quantities, these are in SI units.
struct FloorBeam {
    Korva::Steel::CSteelGrade grade{L"S355", 0, 0, 0, /*matFactor=*/1};
    double span = kBayDepth;
    double spacing = kBayWidth;
    double deadLoad = 6e3;  ///< on the floor's area, with an allowance for the steel
    double imposedLoad = 3e3;
    double deadFactor = 1.35;
    double imposedFactor = 1.5;
    double spanOverDeflection = 360;  ///< the least, under imposed load

    double DesignLoad() const {
        return (deadFactor * deadLoad + imposedFactor * imposedLoad) * spacing;
    }
    double DeflectionLimit() const { return span / spanOverDeflection; }
};

/// How the beam fares in one section.
struct Trial {
    CString section;
    double bending = 0;  ///< utilisation
    double shear = 0;    ///< utilisation
    double deflection = 0;
    bool passes = false;
};

struct BeamDesign {
    double moment = 0;  ///< the greatest magnitudes under the design load
    double shear = 0;
    std::vector<Trial> trials;
    Section section;      ///< the lightest that passes
    CString calculation;  ///< the plug-in's report on that one, in mark-up
};

BeamDesign DesignBeam(const FloorBeam& beam, const std::vector<Section>& sections,
                      const Korva::Data::CUnit& units);

}  // namespace Example
