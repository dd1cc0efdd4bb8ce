/*
 * Keeps one input and one output reference for each format id. Asking for a format that has none
 * yet makes one with default parameters and stores it, so the next call finds it; remembering a
 * reference overwrites the entry.
 */
#include "formats/io/hf_io_params_prefs.h"

#include "formats/io/hf_formats.h"

namespace mesaform {
namespace {

template <class Reference>
const Reference& remembered_or_default(std::map<quorin::data_format_id, Reference>& kept,
                                       quorin::data_format_id format) {
    // A map does not move its entries, so the reference returned stays valid as others are added,
    // but shows what is remembered later.
    if (const auto found = kept.find(format); found != kept.end()) return found->second;
    quorin::hf_formats::instance().get(format);  // throws for one that there is not
    Reference fresh;
    fresh.set_location(quorin::pathspec(), format);
    // Needs the location set first, as it makes the parameters for the format given there.
    fresh.reset_params();
    return kept.emplace(format, std::move(fresh)).first->second;
}

}  // namespace

const quorin::hf_input_ref& hf_io_params_prefs::input_ref_for(quorin::data_format_id format) {
    return remembered_or_default(inputs_, format);
}

const quorin::hf_output_ref& hf_io_params_prefs::output_ref_for(quorin::data_format_id format) {
    return remembered_or_default(outputs_, format);
}

void hf_io_params_prefs::remember_input_ref(const quorin::hf_input_ref& reference) {
    inputs_[reference.format()] = reference;
}

void hf_io_params_prefs::remember_output_ref(const quorin::hf_output_ref& reference) {
    outputs_[reference.format()] = reference;
}

hf_io_params_prefs& remembered_hf_params() {
    static hf_io_params_prefs remembered;
    return remembered;
}

}  // namespace mesaform
