#include "meshkit/planar/NodeInsertion.h"

namespace Korva::MeshKit::Planar {
namespace {

/// The place of a point along a curve that fills the frame.
std::uint64_t MortonKey(Vec point) {
    const auto spread = [](double coordinate) {
        auto bits = static_cast<std::uint64_t>((coordinate + 2) * (1 << 26));
        bits = (bits | bits << 16) & 0x0000FFFF0000FFFF;
        bits = (bits | bits << 8) & 0x00FF00FF00FF00FF;
        bits = (bits | bits << 4) & 0x0F0F0F0F0F0F0F0F;
        bits = (bits | bits << 2) & 0x3333333333333333;
        return (bits | bits << 1) & 0x5555555555555555;
    };
    return spread(point.x) | spread(point.y) << 1;
}

}  // namespace

void InsertNodes(const std::vector<Site>& sites, Triangulation& triangulation,
                 std::vector<double>& sizes) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        order.emplace_back(MortonKey(sites[i].position), i);
    }
    std::sort(order.begin(), order.end());

    triangulation.ReserveForMore(sites.size());

    // Thin samples go first, so that each insertion changes few triangles; and each round follows
    // the curve, so that each walk is short.
    constexpr std::size_t kThinning = 8;
    std::size_t stride = 1;
    while (stride * kThinning < order.size()) {
        stride *= kThinning;
    }
    TriangleIndex last = 0;
    for (; stride > 0; stride /= kThinning) {
        for (std::size_t rank = stride; rank <= order.size(); rank += stride) {
            if (rank % (stride * kThinning) == 0 && stride * kThinning < order.size()) continue;
            const Site& site = sites[order[rank - 1].second];
            const TriangleIndex holder = triangulation.Locate(site.position, last);
            if (holder == kNone || !triangulation.IsInside(holder)) continue;
            if (triangulation.Insert(site.position, holder)) sizes.push_back(site.size);
            last = holder;
        }
    }
}

}  // namespace Korva::MeshKit::Planar
