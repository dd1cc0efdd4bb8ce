/*
 * Converts a document's elevation measures to raw numbers for the heightfield, and binds,
 * archives, checks and sizes them. Those last four steps loop over one table of member pointers,
 * so a measure left out of it would miss them all.
 */
#include "document/parts/hf_elevlimits.h"

#include <algorithm>

#include "heightfield/heightfield.h"

namespace mesaform {
namespace {

struct stored_measure {
    const char* key;
    elev_measure hf_elevlimits::*member;
};

constexpr stored_measure measures[] = {
    {"max", &hf_elevlimits::max},   {"min", &hf_elevlimits::min}, {"emax", &hf_elevlimits::emax},
    {"emin", &hf_elevlimits::emin}, {"vf", &hf_elevlimits::vf},
};

quorin::float_range raw_limits(const elev_measure& low, const elev_measure& high) {
    return {static_cast<float>(low.to_raw()), static_cast<float>(high.to_raw())};
}

}  // namespace

void hf_elevlimits::bind_coordsys(const quorin::elevation_coordsys* mapping) {
    for (const auto& measure : measures) (this->*measure.member).mapping = mapping;
}

void hf_elevlimits::apply_to(quorin::heightfield& hf) const {
    // Converted before the first setter runs, so that a failing min or max cannot leave new edit
    // limits beside old overall ones.
    const quorin::float_range limits = raw_limits(min, max);
    hf.set_edit_limits(raw_limits(emin, emax));
    hf.set_limits(limits);
}

float hf_elevlimits::volume_floor(float lowest_post) const {
    // With vfr set, vf is a depth: a lowest post of 250 and a span of 100 give a floor of 150.
    // Otherwise the lowest post plays no part.
    return static_cast<float>(vfr ? lowest_post - vf.to_raw_span() : vf.to_raw());
}

void hf_elevlimits::archive(const quorin::archiver& ar) {
    for (const auto& measure : measures) (this->*measure.member).archive_text(ar, measure.key);
    ar.exchange_bool("vfr", vfr);
}

bool hf_elevlimits::is_valid() const {
    return std::ranges::all_of(measures, [this](const auto& measure) { return (this->*measure.member).is_valid(); });
}

std::size_t hf_elevlimits::memory_size() const {
    std::size_t bytes = sizeof *this;
    for (const auto& measure : measures) bytes += (this->*measure.member).memory_usage();
    return bytes;
}

}  // namespace mesaform
