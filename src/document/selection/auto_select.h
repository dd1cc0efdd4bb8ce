// What a wand asks of hf_selection::auto_select: where to start, and which posts belong to the region.
#pragma once

#include "foundation/geometry/int_rect.h"

namespace quorin {
class heightfield;
}

namespace mesaform {

// On which side of the seed's elevation a post may lie.
enum class search_kind { neither = 0, below = 1, above = 2, above_and_below = 3 };

struct auto_select_params {
    double tolerance = 0;
    bool above = true;
    bool below = true;

    search_kind kind() const { return static_cast<search_kind>(2 * above + below); }
};

// Compares posts with the seed. Its answers must not depend on the order of the questions.
class auto_select_specializer {
public:
    virtual ~auto_select_specializer() = default;

    // Takes the sample that all others are compared with.
    virtual void begin(quorin::int_point seed) = 0;

    virtual bool accept(quorin::int_point post, search_kind kind, double tolerance) const = 0;

    // How many posts in a row are accepted, from `first` on in steps of 1 or -1 column, up to `most`. A kind whose test
    // is cheap overrides this, to spare a call for each post.
    virtual int count_accepted(quorin::int_point first, int step, int most, search_kind kind, double tolerance) const;
};

// By elevation. The posts that it is asked about count from `origin`.
class hf_auto_select_specializer final : public auto_select_specializer {
public:
    explicit hf_auto_select_specializer(const quorin::heightfield& source, quorin::int_point origin = {})
        : source_(source), origin_(origin) {}

    void begin(quorin::int_point seed) override;
    bool accept(quorin::int_point post, search_kind kind, double tolerance) const override;
    int count_accepted(quorin::int_point first, int step, int most, search_kind kind, double tolerance) const override;

private:
    const quorin::heightfield& source_;
    quorin::int_point origin_;
    float reference_ = 0;
};

// The seed itself is selected only when the region leads back to it from a neighbour.
struct auto_select_request {
    quorin::int_point seed;
    auto_select_specializer& specializer;
    auto_select_params params;
    bool keep_existing = false;  // in replace mode: the mask is not cleared first, and what it selects is a barrier
};

}  // namespace mesaform
