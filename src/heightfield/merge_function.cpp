/*
 * Looks up one of seven constant objects by its mode number. Each object wraps a plain function as
 * a template argument, so merge_row costs one virtual call for a whole row and its loop calls the
 * rule directly. The objects hold no state and live as long as the program, so callers may keep
 * the references and share them.
 */
#include "heightfield/merge_function.h"

#include <array>

#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

template <float (*Rule)(float, float)>
class merge_by final : public elevation_merge_function {
public:
    float merge(float incoming, float old) const override { return Rule(incoming, old); }

    void merge_row(std::span<float> incoming, std::span<const float> old) const override {
        // `old` must be at least as long as `incoming`, which receives the results.
        for (std::size_t i = 0; i < incoming.size(); ++i) incoming[i] = Rule(incoming[i], old[i]);
    }
};

float replaced(float incoming, float) {
    return incoming;
}
float added(float incoming, float old) {
    return incoming + old;
}
float subtracted(float incoming, float old) {
    // Takes the incoming value from the old one: 3 merged into 10 gives 7.
    return old - incoming;
}
float higher(float incoming, float old) {
    return incoming > old ? incoming : old;
}
float lower(float incoming, float old) {
    return incoming < old ? incoming : old;
}
float either_but_not_both(float incoming, float old) {
    // Only values above zero count as present: 5 onto 0 gives 5, 5 onto 2 gives 0, and -1 onto 3
    // leaves 3.
    return incoming > 0 ? (old > 0 ? 0 : incoming) : old;
}
float averaged(float incoming, float old) {
    return (incoming + old) / 2;
}

constexpr merge_by<replaced> elev_merge_function_replace;
constexpr merge_by<added> elev_merge_function_add;
constexpr merge_by<subtracted> elev_merge_function_subtract;
constexpr merge_by<higher> elev_merge_function_union;
constexpr merge_by<lower> elev_merge_function_intersect;
constexpr merge_by<either_but_not_both> elev_merge_function_difference;
constexpr merge_by<averaged> elev_merge_function_average;

// Indexed by the numbers of merge_mode, so the order here must follow that enum.
constexpr std::array<const elevation_merge_function*, 7> merge_functions = {
    &elev_merge_function_replace, &elev_merge_function_add,       &elev_merge_function_subtract,
    &elev_merge_function_union,   &elev_merge_function_intersect, &elev_merge_function_difference,
    &elev_merge_function_average};

}  // namespace

const elevation_merge_function& get_elevation_merge_function(unsigned index) {
    if (index >= merge_functions.size()) throw quorin::code_error{0};
    return *merge_functions[index];
}

const elevation_merge_function& get_elevation_merge_function(quorin::merge_mode mode) {
    // A negative mode turns into a huge index and is rejected by the range check.
    return get_elevation_merge_function(static_cast<unsigned>(mode));
}

}  // namespace mesaform
