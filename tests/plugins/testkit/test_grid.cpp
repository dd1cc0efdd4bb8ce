// "Test grid", a heightfield format of its own: "TGD1", the width and the breadth as int32, then the posts as floats,
// row after row, with a side file of the same name and the extension ".tgw" that says the size and the scale in words.
// Its read settings add an offset to every post; its write settings scale them. It writes as a module's author
// would, with stdio at the path that it is given. Built with TESTKIT_STRAY_GRID it answers a sample type of no one's
// for a file of one row, and tiles one column too wide.
// A test may ask for another direction ("test grid direction"), for a dataset that is a folder holding grid.tgd and
// grid.tgw ("test grid folder", 1), for a failure to write a row ("test grid failing row"), or for a module that never
// checks its writes ("test grid unchecked writes", 1); the module notes each About code it is asked ("test grid about
// N") and what well-known text it is handed to write ("test grid wkt length", and "test grid wkt authorities", 1 when
// it names any).
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "kit.h"
#include "plugins.h"

namespace testkit {
namespace {

using mesaform::sdk::about_answer;
using mesaform::sdk::format_plugin;
using mesaform::sdk::plugin;

constexpr char magic[4] = {'T', 'G', 'D', '1'};
constexpr int64_t header_size = 12;
constexpr int32_t largest_side = 1 << 16;

struct read_settings {
    float offset;
};
struct write_settings {
    float scale;
};

struct read_session {
    quorin::diskfile file;
    int32_t width = 0;
    int32_t breadth = 0;
};

struct write_session {
    std::string path;  // of the grid file
    std::FILE* file = nullptr;
    int32_t width = 0;
    int32_t breadth = 0;

    ~write_session() {
        if (file) std::fclose(file);
    }

    [[noreturn]] void fail(const char* what) const {
        throw quorin::string_error{"Test grid cannot " + std::string(what) + " " + path + ": " + std::strerror(errno)};
    }
    void put(const void* bytes, std::size_t size) const {
        if (std::fwrite(bytes, 1, size, file) != size && checks_writes()) fail("write");
    }
    static bool checks_writes() { return wanted("test grid unchecked writes") != 1; }
};

void little_endian(uint32_t value, char* bytes) {
    for (int at = 0; at < 4; ++at) bytes[at] = static_cast<char>(value >> (8 * at));
}

bool is_folder_format() {
    return wanted("test grid folder") == 1;
}

// The grid file of a dataset's path.
std::string grid_file(const char* path) {
    return is_folder_format() ? std::string(path) + "/grid.tgd" : std::string(path);
}

// Its side file: the same name with the extension .tgw.
std::string side_file(const std::string& grid) {
    const std::size_t name = grid.rfind('/') + 1;
    const std::size_t dot = grid.rfind('.');
    return (dot != std::string::npos && dot > name ? grid.substr(0, dot) : grid) + ".tgw";
}

template <class Session>
Session& session_of(MSF_HF_SESSION* record) {
    if (!record || !record->session) throw MSF_BAD_LENGTH;
    return *static_cast<Session*>(record->session);
}

bool rect_inside(const MSF_TILE& tile, int32_t width, int32_t breadth) {
    return tile.left >= 0 && tile.top >= 0 && tile.left <= tile.right && tile.top <= tile.bottom &&
           tile.right < width && tile.bottom < breadth;
}

class test_grid : public kit_plugin<format_plugin> {
public:
    explicit test_grid(uint32_t index)
        : kit_plugin(index, MSF_KIND_HEIGHTFIELD_FORMAT, 1, 4, {"Test grid", "Test grid heightfield", "dataformat"}) {}

    void DescribeReadSettings(void* block, char* text, uint32_t length) override {
        describe(text, length, "Offset: %g", block ? static_cast<read_settings*>(block)->offset : 0.0f);
    }
    void DescribeWriteSettings(void* block, char* text, uint32_t length) override {
        describe(text, length, "Scale: %g", block ? static_cast<write_settings*>(block)->scale : 1.0f);
    }
    void InitReadSettings(MSF_HF_SESSION*, void* block) override {
        if (block) static_cast<read_settings*>(block)->offset = 0;
    }
    void InitWriteSettings(MSF_HF_SESSION*, void* block) override {
        if (block) static_cast<write_settings*>(block)->scale = 1;
    }

    void StartReadSession(const char* path, void** session_word) override {
        if (!path || !session_word) throw MSF_NULL_POINTER;
        auto session = std::make_unique<read_session>();
        session->file.open(grid_file(path), "rb");
        char read_magic[sizeof magic];
        session->file.read_block(read_magic, sizeof read_magic);
        if (std::memcmp(read_magic, magic, sizeof magic) != 0) throw quorin::string_error{"not a Test grid file"};
        session->width = session->file.read_int32(quorin::byte_order::little_endian);
        session->breadth = session->file.read_int32(quorin::byte_order::little_endian);
        if (session->width < 1 || session->breadth < 1 || session->width > largest_side ||
            session->breadth > largest_side ||
            session->file.length() != header_size + int64_t{session->width} * session->breadth * 4)
            throw quorin::string_error{"damaged Test grid file"};
        *session_word = session.release();
    }

    void ReadHeader(MSF_HF_SESSION* record, void*) override {
        const auto& session = session_of<read_session>(record);
        record->width = session.width;
        record->breadth = session.breadth;
        record->rect = {0, 0, session.width - 1, session.breadth - 1};
        record->sample_type = MSF_SAMPLE_FLOAT32;
        record->data_range_low = record->data_range_high = 0;
        record->void_value = 0;
        record->wkt[0] = 0;
#ifdef TESTKIT_STRAY_GRID
        if (session.breadth == 1) record->sample_type = 77;  // no type that the host knows
#endif
    }

    // Row by row through the window that the host asks for.
    void DefineNextTileRead(MSF_HF_SESSION* record, MSF_TILE* tile, void*) override {
        if (!tile) throw MSF_NULL_POINTER;
        session_of<read_session>(record);
        const bool first = !tile->buffer || tile->bottom < record->rect.top || tile->bottom >= record->rect.bottom;
        const int32_t row = first ? record->rect.top : tile->bottom + 1;
        tile->bytes_per_sample = 4;
        tile->left = record->rect.left;
        tile->right = record->rect.right;
        tile->top = tile->bottom = row;
#ifdef TESTKIT_STRAY_GRID
        tile->right = record->rect.right + 1;  // a column past the dataset
#endif
    }

    void ReadTile(MSF_HF_SESSION* record, MSF_TILE* tile, void* block) override {
        auto& session = session_of<read_session>(record);
        if (!tile || !tile->buffer || tile->bytes_per_sample != 4 ||
            !rect_inside(*tile, session.width, session.breadth))
            throw MSF_OUT_OF_RANGE;
        const int32_t columns = tile->right - tile->left + 1;
        if (int64_t{columns} * (tile->bottom - tile->top + 1) * 4 > tile->buffer_size) throw MSF_BAD_LENGTH;
        const float offset = block ? static_cast<read_settings*>(block)->offset : 0.0f;
        auto* samples = static_cast<float*>(tile->buffer);
        for (int32_t row = tile->top; row <= tile->bottom; ++row) {
            session.file.seek(header_size + (int64_t{row} * session.width + tile->left) * 4);
            session.file.read_block(samples, static_cast<std::size_t>(columns) * 4);
            for (int32_t column = 0; column < columns; ++column) samples[column] += offset;
            samples += columns;
        }
    }

    void StopReadSession(MSF_HF_SESSION* record) override {
        if (!record) return;
        delete static_cast<read_session*>(record->session);
        record->session = nullptr;
    }

    void StartWriteSession(const char* path, void** session_word) override {
        if (!path || !session_word) throw MSF_NULL_POINTER;
        auto session = std::make_unique<write_session>();
        session->path = grid_file(path);
        session->file = std::fopen(session->path.c_str(), "wb");
        if (!session->file) session->fail("create");
        *session_word = session.release();
    }

    void WriteHeader(MSF_HF_SESSION* record, void* block) override {
        auto& session = session_of<write_session>(record);
        if (record->width < 1 || record->breadth < 1 || record->width > largest_side || record->breadth > largest_side)
            throw MSF_OUT_OF_RANGE;
        session.width = record->width;
        session.breadth = record->breadth;
        record->wkt[sizeof record->wkt - 1] = 0;
        set_value("test grid wkt length", static_cast<double>(std::strlen(record->wkt)));
        set_value("test grid wkt authorities", std::strstr(record->wkt, "AUTHORITY[") ? 1 : 0);

        const std::string side = side_file(session.path);
        std::FILE* words = std::fopen(side.c_str(), "w");
        if (!words) session.fail("create the side file of");
        const bool written = std::fprintf(words, "%d by %d posts, scaled by %g\n", session.width, session.breadth,
                                          block ? static_cast<write_settings*>(block)->scale : 1.0f) > 0;
        if ((std::fclose(words) != 0 || !written) && write_session::checks_writes())
            session.fail("write the side file of");

        char header[header_size];
        std::memcpy(header, magic, sizeof magic);
        little_endian(static_cast<uint32_t>(session.width), header + 4);
        little_endian(static_cast<uint32_t>(session.breadth), header + 8);
        session.put(header, sizeof header);
    }

    // The host hands the samples over as doubles.
    void WriteNextTile(MSF_HF_SESSION* record, MSF_TILE* tile, void* block) override {
        auto& session = session_of<write_session>(record);
        if (!tile || !tile->buffer || tile->bytes_per_sample != 8 ||
            !rect_inside(*tile, session.width, session.breadth))
            throw MSF_OUT_OF_RANGE;
        const int32_t columns = tile->right - tile->left + 1;
        if (int64_t{columns} * (tile->bottom - tile->top + 1) * 8 > tile->buffer_size) throw MSF_BAD_LENGTH;
        const float scale = block ? static_cast<write_settings*>(block)->scale : 1.0f;
        const auto* samples = static_cast<const double*>(tile->buffer);
        std::string row_bytes(static_cast<std::size_t>(columns) * 4, '\0');
        for (int32_t row = tile->top; row <= tile->bottom; ++row) {
            if (wanted("test grid failing row") == row)
                throw quorin::string_error{"Test grid cannot write row " + std::to_string(row) + " of " + session.path};
            for (int32_t column = 0; column < columns; ++column)
                little_endian(std::bit_cast<uint32_t>(static_cast<float>(samples[column]) * scale),
                              &row_bytes[static_cast<std::size_t>(column) * 4]);
            if (std::fseek(session.file,
                           static_cast<long>(header_size + (int64_t{row} * session.width + tile->left) * 4),
                           SEEK_SET) != 0 &&
                write_session::checks_writes())
                session.fail("write");
            session.put(row_bytes.data(), row_bytes.size());
            samples += columns;
        }
    }

    void StopWriteSession(MSF_HF_SESSION* record) override {
        if (!record) return;
        std::unique_ptr<write_session> session(static_cast<write_session*>(record->session));
        record->session = nullptr;
        if (!session) return;
        const bool closed = std::fclose(std::exchange(session->file, nullptr)) == 0;
        if (!closed && write_session::checks_writes()) session->fail("write");
    }

protected:
    bool answer_more(about_answer& answer) override {
        note("test grid about " + std::to_string(answer.code()));
        const double direction = wanted("test grid direction");
        switch (answer.code()) {
            case MSF_ABOUT_FILE_PATTERNS: answer.text("*.tgd"); return true;
            case MSF_ABOUT_DEFAULT_EXTENSION: answer.text("tgd"); return true;
            case MSF_ABOUT_DIRECTION:
                answer.integer(direction == direction ? static_cast<int32_t>(direction) : MSF_FORMAT_READ_WRITE);
                return true;
            case MSF_ABOUT_FORMAT_ID: answer.integer(4101); return true;
            case MSF_ABOUT_ELEV_UNIT_CATEGORY: answer.integer(0); return true;  // the samples as they are
            case MSF_ABOUT_PATH_IS_FOLDER: answer.integer(is_folder_format() ? 1 : 0); return true;
            case MSF_ABOUT_HAS_VOID_VALUE:
            case MSF_ABOUT_HAS_ELEV_COORDSYS:
            case MSF_ABOUT_NO_OVERVIEW_CACHE: answer.integer(0); return true;
            case MSF_ABOUT_READ_SETTINGS_SIZE: answer.integer(sizeof(read_settings)); return true;
            case MSF_ABOUT_WRITE_SETTINGS_SIZE: answer.integer(sizeof(write_settings)); return true;
            case MSF_ABOUT_READ_SETTINGS_VERSION:
            case MSF_ABOUT_WRITE_SETTINGS_VERSION: answer.integer(1); return true;
            default: return false;
        }
    }

private:
    static void describe(char* text, uint32_t length, const char* format, float value) {
        if (!text) return;
        char described[64];
        std::snprintf(described, sizeof described, format, value);
        const std::size_t kept = std::min<std::size_t>(std::strlen(described), length);
        std::memcpy(text, described, kept);
        text[kept] = 0;
    }
};

}  // namespace

std::unique_ptr<plugin> make_test_grid(uint32_t index) {
    return std::make_unique<test_grid>(index);
}

}  // namespace testkit
