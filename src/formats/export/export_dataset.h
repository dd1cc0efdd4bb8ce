// Writes any heightfield dataset into a new file of any writable format: the one routine behind Export and Convert.
#pragma once

#include "formats/io/hf_dataset.h"
#include "formats/io/hf_io_ref.h"

namespace mesaform {

// Writes the source's window. Real elevations go out where the format wants them and the source has them: mapped
// once through the source's elevation mapping, with a mapping of scale 1 and base 0 in the output. Throws
// general_error for a format that cannot take the source, and whatever the writer throws; what it wrote stays.
void export_dataset(quorin::hf_dataset& source, const quorin::hf_output_ref& destination,
                    quorin::progress_reporter* progress = nullptr);

}  // namespace mesaform
