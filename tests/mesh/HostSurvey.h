#pragma once

// A survey of the model mesher as a host sees it: random buildings, a judge of their meshes by a
// geometry of its own, with the whole model merged within the tolerance as a host merges it, and a
// shrinker that drops the members that a fault does not need.

#include <map>
#include <string>
#include <vector>

#include "kvutil/mesh/Model.h"

namespace Korva::Util::Mesh::Survey {

using P3 = Vec3<double>;

// A building, in metres and its own axes.

struct Piece {
    int type = Member::kLine;
    std::vector<P3> points;              ///< A line's polyline, or an area's outline.
    std::vector<std::vector<P3>> holes;  ///< Of an area, in its plane.
    double meshSize = 1;
    double width = 0;    ///< Of a line: the side of its square section, in the model's xy plane.
    bool rigid = false;  ///< Of an area: the lines through it leave rigid footprints.
};

struct Placement {
    double turn = 0;
    double tilt = 0;
    P3 origin{};
    double unitsPerMetre = 1;

    P3 Direction(const P3& v) const {
        const double x = std::cos(turn) * v.x - std::sin(turn) * v.y;
        const double y = std::sin(turn) * v.x + std::cos(turn) * v.y;
        return {x, std::cos(tilt) * y - std::sin(tilt) * v.z,
                std::sin(tilt) * y + std::cos(tilt) * v.z};
    }
    P3 Position(const P3& p) const { return origin + unitsPerMetre * Direction(p); }
};

struct Building {
    std::vector<Piece> pieces;
    Placement placement;
    double tolerance = 0;  ///< In model units.
    std::string name;
    int kind = 0;  ///< Of a random building: 0 frames, 1 tangles, 2 general position.
};

struct Verdict {
    std::vector<std::string> silent;      ///< Open junctions that are not listed.
    std::vector<std::string> falseAlarm;  ///< Listed, but joined.
    std::vector<std::string> misnamed;    ///< Listed with a place or member that does not fit.
    std::vector<std::string> collapsed;   ///< Elements whose corners a host merges together.
    std::vector<std::string> apart;       ///< Members that meet and share no merged node.
    std::vector<std::string> borderline;
    std::vector<std::string> incomplete;
    std::vector<std::string> listedText;
    std::vector<std::string> unlinked;  ///< Rigid links whose primary node is no line's node.
    int links = 0;
    std::map<unsigned int, double> areas;  ///< Of the elements of each area, in model units.
    double farthestJoined = 0;
    int listed = 0;
    int gaps = 0;
    int nodes = 0;
    int meeting = 0;

    bool Sound() const {
        return silent.empty() && falseAlarm.empty() && misnamed.empty() && collapsed.empty() &&
               apart.empty() && incomplete.empty() && unlinked.empty();
    }
};

/// The corners of a rectangle at height `z`.
std::vector<P3> Box(double x0, double y0, double x1, double y1, double z);

/// The members of the building, as a host makes them.
Model MakeModel(const Building& building);

/// A random building of the kind that KVUTIL_HOST_KIND names, or else of kind `seed % 3`.
Building RandomBuilding(unsigned int seed);

/// Meshes the building in full mode and judges the result.
Verdict Judge(const Building& building);

std::string Report(const Building& building, const Verdict& verdict);
/// The members, with KVUTIL_HOST_VERBOSE; nothing otherwise.
std::string Pieces(const Building& building);

/// Drops members one at a time for as long as the building stays unsound in the same way.
Building Shrink(Building building);

}  // namespace Korva::Util::Mesh::Survey
