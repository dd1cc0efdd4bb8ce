// Files made and judged by GDAL's own programs, for the tests of our GDAL datasets.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "document/doc_state.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_dataset.h"
#include "formats/io/hf_formats.h"
#include "support/grids.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace test {

// Joins the two sides of a GDAL test: shell commands make or inspect files in a scratch folder,
// and open() hands the same files to our datasets. A typical test writes a grid with grid_file,
// converts it with run, then opens the result by its bare name. The folder is the shared state,
// and commands start inside it.
class gdal_fixture : public testing::Test {
protected:
    std::string run(const std::string& command) const { return shell_output("cd " + folder.path() + " && " + command); }
    std::string info(const std::string& name) const { return run("gdalinfo " + name); }
    // gdallocationinfo prints one line per band; xargs joins them and drops the last newline, so
    // three bands read as "102 102 102".
    std::string values_at(const std::string& name, int column, int row) const {
        return run("gdallocationinfo -valonly " + name + " " + std::to_string(column) + " " + std::to_string(row) +
                   " | xargs echo -n");
    }

    // An ASCII grid of these rows, for gdal_translate to turn into what a test needs.
    std::string grid_file(const rows& posts, const std::string& name = "posts.asc",
                          const std::string& no_data = "") const {
        std::string text = "ncols " + std::to_string(posts.front().size()) + "\nnrows " + std::to_string(posts.size()) +
                           "\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
        if (!no_data.empty()) text += "NODATA_value " + no_data + "\n";
        for (const auto& row : posts) {
            for (const float post : row) text += std::to_string(post) + " ";
            text += "\n";
        }
        return folder.write(name, text);
    }

    // Opened, with its header read.
    std::unique_ptr<quorin::hf_dataset> open(quorin::data_format_id id, const std::string& name,
                                             bool use_data_range = false) const {
        // use_data_range is set before the file is opened, so that open and read_info already see
        // it.
        auto dataset = quorin::hf_formats::instance().get(id).open(folder.path(name));
        dataset->use_data_range = use_data_range;
        dataset->open(false);
        dataset->read_info();
        return dataset;
    }

    scratch_folder folder;
};

}  // namespace test
