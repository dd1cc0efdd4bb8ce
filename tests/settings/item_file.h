// A chunk file that a test fills item by item, or has a record fill, and then reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/archive/chunkfile.h"
#include "support/scratch_folder.h"

namespace test {

// Gives a test a chunk file in its own scratch folder, filled with put(), put_text() or a record's
// store() and then read with get(), get_text() or load(). The first read reopens the file for
// reading and it stays so, so all items must be put before anything is read.
class item_file {
public:
    item_file() { file_.write_header("test", 7); }
    explicit item_file(const quorin::archivable& record, std::string_view prefix = {}) : item_file() {
        record.store(file_, prefix);
    }

    template <quorin::storable T>
    item_file& put(std::string_view key, T value) {
        file_.put_item(key, sizeof value, &value);
        return *this;
    }

    item_file& put_text(std::string_view key, std::string text) {
        quorin::archiver(true, file_).exchange_string(key, text);
        return *this;
    }

    // T must have the size of the stored item; when get_item() fails, the result is empty.
    template <quorin::storable T>
    std::optional<T> get(std::string_view key) {
        T value{};
        return for_reading().get_item(key, sizeof value, &value) ? std::optional(value) : std::nullopt;
    }

    std::optional<std::string> get_text(std::string_view key) {
        std::string text;
        return quorin::archiver(false, for_reading()).exchange_string(key, text) ? std::optional(text) : std::nullopt;
    }

    // The record is passed by value, so its old contents show what loading leaves alone, and the
    // caller's own stays unchanged.
    template <class Record>
    Record load(Record record = {}, std::string_view prefix = {}) {
        record.load(for_reading(), prefix);
        return record;
    }

private:
    quorin::chunkfile& for_reading() {
        if (file_.is_writing()) {
            file_.open(folder_.path("items"), "rb");
            file_.read_header("test");
        }
        return file_;
    }

    // Must stand before file_, whose initializer needs the path.
    scratch_folder folder_;
    quorin::chunkfile file_{folder_.path("items"), "wb"};
};

}  // namespace test
