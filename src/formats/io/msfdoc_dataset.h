// A document's heightfield as a dataset to read from. Its window is the selection's bounds.
#pragma once

#include <span>
#include <string>

#include "formats/io/hf_dataset.h"
#include "formats/io/hf_io_ref.h"

namespace mesaform {

class doc_state;

// Elevations that have a unit are delivered as real ones, so `coordsys` maps them with scale 1 and base 0. It is
// already cropped to the window, while width and breadth are those of the whole heightfield.
class msfdoc_dataset : public quorin::hf_dataset {
public:
    msfdoc_dataset();

    // Whether posts outside the selection read as voids. They never do when the window is the whole heightfield.
    bool void_unselected = true;

    // After this it is ready for reading. The state must outlive the dataset, and must not change meanwhile.
    void attach(const doc_state& state);
    bool is_subarea() const;

    std::string name() const override { return "Mesaform document"; }
    bool is_in_memory() const override { return true; }
    void read_info() override {}
    void fetch_tile(quorin::hf_tile& tile) override;
    void get_tile(quorin::hf_tile& tile) override;  // never caches
    void read_area(const quorin::int_rect& area, std::span<float> samples,
                   quorin::progress_reporter* progress = nullptr) override;
    void read_area(const quorin::int_rect& area, std::span<double> samples,
                   quorin::progress_reporter* progress = nullptr) override;

protected:
    void open_for_reading() override {}

private:
    template <class Sample>
    void fetch_row(int y, const quorin::int_rect& area, std::span<Sample> samples) const;
    template <class Sample>
    void fetch_area(const quorin::int_rect& area, std::span<Sample> samples) const;

    const doc_state* state_ = nullptr;
    quorin::elevation_conversion to_delivered_;
    bool subarea_ = false;
};

// Writes the heightfield within the selection's bounds, unselected posts and all, to the target in its format.
void export_document_heightfield(const doc_state& state, const quorin::hf_output_ref& target,
                                 quorin::progress_reporter* progress = nullptr);

}  // namespace mesaform
