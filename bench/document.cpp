// Saving and opening a document, beside one plain write and read of its grid.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "foundation/files/file_helpers.h"
#include "terrain.h"

namespace {

// A file that lasts for one benchmark.
class scratch_file {
public:
    ~scratch_file() { std::filesystem::remove(path.native()); }

    const quorin::pathspec path = quorin::make_numbered_name({}, "ter");
};

// The yardstick of saving: one write of the grid, and the wait for the disk.
void raw_write(benchmark::State& state) {
    quorin::heightfield grid;
    bench::make_rough_terrain(grid);
    const scratch_file file;
    for (auto _ : state) {
        const int descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool written = write(descriptor, grid.elevations().data(), grid.elevations().size_bytes()) > 0;
        if (!written || fsync(descriptor) != 0) state.SkipWithError("cannot write");
        close(descriptor);
    }
}
MESAFORM_BENCHMARK(raw_write);

void doc_save(benchmark::State& state) {
    mesaform::doc document;
    bench::give_rough_terrain(document);
    const scratch_file file;
    for (auto _ : state) document.save_as(file.path);
}
MESAFORM_BENCHMARK(doc_save);

void save_rough_terrain(const scratch_file& file) {
    mesaform::doc document;
    bench::give_rough_terrain(document);
    document.save_as(file.path);
}

// The yardstick of opening: one read of the file into new memory.
void raw_read(benchmark::State& state) {
    const scratch_file file;
    save_rough_terrain(file);
    const std::size_t size = std::filesystem::file_size(file.path.native());
    for (auto _ : state) {
        const auto bytes = std::make_unique_for_overwrite<char[]>(size);
        const int descriptor = open(file.path.c_str(), O_RDONLY);
        if (read(descriptor, bytes.get(), size) <= 0) state.SkipWithError("cannot read");
        close(descriptor);
        benchmark::DoNotOptimize(bytes.get());
    }
}
MESAFORM_BENCHMARK(raw_read);

void doc_open(benchmark::State& state) {
    const scratch_file file;
    save_rough_terrain(file);
    for (auto _ : state) {
        mesaform::doc document;
        document.open(file.path);
    }
}
MESAFORM_BENCHMARK(doc_open);

struct one_post_edit : mesaform::hf_edit {
    void perform(mesaform::doc_state& state) override { state.hf.post(1, 1) += 1; }
    quorin::optional_rect changed_area() const override { return quorin::int_rect{1, 1, 1, 1}; }
};

// What an Undo by replay costs beyond the edits themselves.
void undo_by_replay(benchmark::State& state) {
    mesaform::doc document;
    bench::give_rough_terrain(document);
    for (int i = 0; i < 10; ++i) document.perform_edit(std::make_unique<one_post_edit>());
    for (auto _ : state) {
        document.undo();
        document.redo();
    }
}
MESAFORM_BENCHMARK(undo_by_replay);

}  // namespace
