// The loops that take the window of an open dataset somewhere: into a document's state, or into another dataset.
#pragma once

#include <cstddef>
#include <span>

#include "formats/io/hf_dataset.h"

namespace mesaform {
class doc_state;
}

namespace quorin {

struct dataset_read {
    float_range range;       // the lowest and the highest sample that is not void; 0 to 0 when all are
    std::size_t non_finite;  // samples that were no number or infinite, taken as voids though the source's void value
                             // is another
};

// Gives the state the window's size, georeference and raw samples, and closes the source. Where the format has voids,
// and wherever a sample is no number or infinite, the voids take the lowest value and everything else is selected. The
// selection is left unlinked and the heightfield's range up to date; sync_coordsys is for the caller.
dataset_read read_hf_dataset(hf_dataset& source, mesaform::doc_state& state, progress_reporter* progress = nullptr);

// Lowers seen.min and raises seen.max to the samples that are not void, as a loop that takes them one after another
// would: each ends as the first sample of its value, which tells -0 from +0. NaN and the infinities change neither.
void include_samples(float_range& seen, std::span<const float> samples, const void_test& is_void);

// The lowest and the highest sample of the window, voids aside; 0 to 0 when all are void. The source stays open.
value_range scan_value_range(hf_dataset& source, progress_reporter* progress = nullptr);

// What becomes of a source's samples on their way into an output: voids take the output's void value, and the others
// go linearly from the one user range to the other. From a range of no width, all go to the low end. A plug-in's
// output is mapped the same way, so it gets the samples unchanged as long as it has the source's user range.
class sample_mapping {
public:
    sample_mapping(const hf_dataset& source, const hf_dataset& output);

    void apply(std::span<double> samples) const;

private:
    void_test is_void_;
    double output_void_;
    value_range from_;
    value_range to_;
};

// Writes the source's window into `output`, by commit() or tile by tile, through a sample_mapping. The output is open,
// and has its size, window, coordinate system, user range, void value and parameters. The caller closes it.
void write_hf_dataset(hf_dataset& source, hf_dataset& output, progress_reporter* progress = nullptr);

// Writes the tile if it holds samples, adding them to `written`, and lays out the next. False when all is written.
bool next_output_tile(hf_tile& tile, hf_dataset& output, progress_reporter* progress, std::size_t& written,
                      std::size_t total);

}  // namespace quorin
