// The parameters last used with each heightfield format. They are not saved, and last until the program ends.
#pragma once

#include <map>

#include "formats/io/hf_io_ref.h"

namespace mesaform {

class hf_io_params_prefs : public quorin::hf_io_refs_interface {
public:
    const quorin::hf_input_ref& input_ref_for(quorin::data_format_id format) override;
    const quorin::hf_output_ref& output_ref_for(quorin::data_format_id format) override;
    void remember_input_ref(const quorin::hf_input_ref& reference) override;
    void remember_output_ref(const quorin::hf_output_ref& reference) override;

private:
    std::map<quorin::data_format_id, quorin::hf_input_ref> inputs_;
    std::map<quorin::data_format_id, quorin::hf_output_ref> outputs_;
};

hf_io_params_prefs& remembered_hf_params();

}  // namespace mesaform
