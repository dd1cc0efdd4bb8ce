/*
 * Writes and reads a tree stored as a run of records, each a fixed header followed by its data.
 * The writing methods all end in append, which places a record at offset_ and moves offset_ on, so
 * the order of calls is the order in the block, and the flags alone give the tree its shape.
 * Reading ignores offset_ and walks from the start of the block on every lookup: find goes down
 * the path one level at a time, and take_record checks each size and name on the way.
 */
#include "foundation/tags/root_tag.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

constexpr const char* memory_tag = "tag";

constexpr const char* bad_tag = "bad tag";
constexpr const char* bad_tag_name = "bad tag name";
constexpr const char* end_reached = "root_tag end reached";

// A block that is read comes from the clipboard, and its refusals are read by the user.
constexpr const char* cut_short = "The data on the clipboard is cut short: a record runs past the end of its block.";
constexpr const char* damaged_name =
    "The data on the clipboard is damaged: the name of a record has characters that no name may have.";

constexpr std::uint16_t branch_flag = 1;
constexpr std::uint16_t last_flag = 2;  // the last record of its level

// As stored, little-endian.
struct record_header {
    std::array<char, 16> name{};
    std::uint32_t size = 0;
    std::array<std::uint32_t, 3> reserved{};
    std::uint16_t flags = 0;
    value_type type = value_type::none;
};
static_assert(sizeof(record_header) == root_tag::header_size);

struct record {
    record_header header;
    std::span<const std::byte> data;

    // A name that fills all 16 bytes has no closing zero; strnlen then stops at the end of the
    // array, and check_name refuses the length.
    std::string_view name() const { return {header.name.data(), strnlen(header.name.data(), header.name.size())}; }
    bool is_branch() const { return header.flags & branch_flag; }
    bool is_last() const { return header.flags & last_flag; }
};

std::uint16_t flags_for(tag_position position) {
    return position == tag_position::last ? last_flag : 0;
}

void check_name(std::string_view name, const char* refusal) {
    const auto is_allowed = [](unsigned char c) { return c >= 32 && c <= 127; };
    if (name.size() >= sizeof record_header::name || !std::ranges::all_of(name, is_allowed)) {
        throw general_error(refusal);
    }
}

std::span<const std::byte> take_bytes(std::span<const std::byte>& rest, std::size_t count) {
    // Has to come first, since subspan and first are undefined past the end.
    if (count > rest.size()) throw general_error(cut_short);
    return std::exchange(rest, rest.subspan(count)).first(count);
}

record take_record(std::span<const std::byte>& rest) {
    record taken;
    std::memcpy(&taken.header, take_bytes(rest, sizeof taken.header).data(), sizeof taken.header);
    check_name(taken.name(), damaged_name);
    taken.data = take_bytes(rest, taken.header.size);
    return taken;
}

// A loop rather than recursion: the depth of the tree is the sender's choice.
void skip_descendants(std::span<const std::byte>& rest) {
    // Take a branch whose children are leaf A and, last, branch B with the single leaf C: the
    // count is 1 after A, drops to 0 and returns to 1 at B, and is 0 after C. B closes one level
    // and opens another, so the loop may test the count only after both flags.
    for (std::size_t unfinished_levels = 1; unfinished_levels > 0;) {
        const record skipped = take_record(rest);
        if (skipped.is_last()) --unfinished_levels;
        if (skipped.is_branch()) ++unfinished_levels;
    }
}

// Takes records off rest until a name matches; of two equal names the first wins. If the match is
// a branch, rest is left at its first child, where the search of the next level begins.
std::optional<record> find_sibling(std::span<const std::byte>& rest, std::string_view name) {
    while (!rest.empty()) {
        const record candidate = take_record(rest);
        if (candidate.name() == name) return candidate;
        if (candidate.is_branch()) skip_descendants(rest);
        // The level ends here even if bytes follow, as the block may have unused room after its
        // last record.
        if (candidate.is_last()) break;
    }
    return std::nullopt;
}

template <class T>
T value_or(std::string_view path, std::optional<std::span<const std::byte>> data, T value) {
    if (!data) return value;
    // Only the size is compared, not the stored type code: write_int32 labels its values uint32,
    // and they are read back here as signed.
    if (data->size() != sizeof value) {
        throw general_error(
            format_text("The data on the clipboard is damaged: the value of %.*s has %zu bytes, not %zu.",
                        static_cast<int>(path.size()), path.data(), data->size(), sizeof value));
    }
    std::memcpy(&value, data->data(), sizeof value);
    return value;
}

}  // namespace

std::size_t root_tag::records_size(std::size_t count, value_type type, std::size_t values_per_record) {
    return count * record_size(values_per_record * size_of_type(type));
}

root_tag::root_tag(std::size_t size) : owned_(size, memory_tag) {}

void root_tag::copy_buffer(const root_tag& other) {
    owned_ = tracked_array<std::byte>(other.bytes(), memory_tag);
    borrowed_ = {};
    // append falls back on room_ when owned_ is empty, so after copying an empty block an old room
    // would still be written to.
    room_ = {};
    offset_ = other.offset_;
    mode_ = other.mode_;
}

void root_tag::begin(tag_mode mode) {
    if (mode == tag_mode::closed || mode_ != tag_mode::closed) throw general_error(bad_tag);
    mode_ = mode;
    offset_ = 0;
}

void root_tag::write_branch(std::string_view name, tag_position position) {
    append(name, branch_flag | flags_for(position), value_type::none, 0);
}

void root_tag::write(std::string_view name, tag_position position, value_type type, std::span<const std::byte> data) {
    // Without data the record still gets room for one value, 4 bytes for a float32, and those
    // bytes keep what the block held before.
    const std::size_t size = data.empty() ? size_of_type(type) : data.size();
    std::ranges::copy(data, append(name, flags_for(position), type, size).begin());
}

void root_tag::write_int32(std::string_view name, std::int32_t value, tag_position position) {
    // Other programs expect this type code, although the value is signed.
    write(name, position, value_type::uint32, std::as_bytes(std::span(&value, 1)));
}

void root_tag::write_float64(std::string_view name, double value, tag_position position) {
    write(name, position, value_type::float64, std::as_bytes(std::span(&value, 1)));
}

std::span<std::byte> root_tag::reserve(std::string_view name, tag_position position, std::size_t size) {
    return append(name, flags_for(position), value_type::binary, size);
}

std::optional<std::span<const std::byte>> root_tag::find(std::string_view path) const {
    if (path.empty() || path.starts_with('/')) throw general_error(bad_tag);
    std::span<const std::byte> rest = bytes();
    for (;;) {
        // For "body/data" slash is 4, so "body" has to be a branch and then "data" a leaf. A leaf
        // met halfway, or a branch at the end, counts as absent.
        const std::size_t slash = path.find('/');
        const bool wants_branch = slash != path.npos;
        const std::optional<record> found = find_sibling(rest, path.substr(0, slash));
        if (!found || found->is_branch() != wants_branch) return std::nullopt;
        if (!wants_branch) return found->data;
        path.remove_prefix(slash + 1);
    }
}

std::int32_t root_tag::read_int32(std::string_view path, std::int32_t if_absent) const {
    return value_or(path, find(path), if_absent);
}

double root_tag::read_float64(std::string_view path, double if_absent) const {
    return value_or(path, find(path), if_absent);
}

std::span<std::byte> root_tag::append(std::string_view name, std::uint16_t flags, value_type type, std::size_t size) {
    // A tree that only looks at a block has neither, so block is empty here and the append is
    // refused.
    const std::span<std::byte> block = owned_.empty() ? room_ : owned_.span();
    // The 32-bit test comes first, which also keeps a huge size from wrapping the sum. This
    // refusal and that of the name both precede the first write, so a failed append leaves the
    // tree as it was.
    if (!std::in_range<std::uint32_t>(size) || offset_ + record_size(size) > block.size()) {
        throw general_error(end_reached);
    }
    check_name(name, bad_tag_name);

    record_header header{.size = static_cast<std::uint32_t>(size), .flags = flags, .type = type};
    name.copy(header.name.data(), name.size());
    const std::span<std::byte> room = block.subspan(offset_, record_size(size));
    // Nothing is padded: 4 bytes of data move offset_ by 40, and 3 bytes by 39, so a later header
    // can lie at any alignment and has to be copied bytewise.
    std::memcpy(room.data(), &header, header_size);
    offset_ += room.size();
    return room.subspan(header_size);
}

}  // namespace quorin
