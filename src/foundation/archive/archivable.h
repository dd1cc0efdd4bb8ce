// How objects save themselves as named items of a chunk file. One routine both stores and loads:
//
//     void lamp::archive(const archiver& ar) {
//         ar.exchange("power", power_);
//         ar.exchange_bool("on", on_);
//         ar.exchange_text("name", name_, 31);
//         ar.exchange_object("shade_", shade_);
//     }
//
// An item that the file lacks leaves its value alone, so what the object held before is the default.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/files/pathspec.h"

namespace quorin {

class archiver;
class chunkfile;

class archivable {
public:
    virtual ~archivable() = default;

    // When it throws while loading, the object keeps the items loaded so far.
    virtual void archive(const archiver& ar) = 0;

    void store(chunkfile& file, std::string_view prefix = {}) const;
    void load(chunkfile& file, std::string_view prefix = {});

    // Lets the records that derive from this default their own comparison, without handing one to those that do not.
    template <std::same_as<archivable> Base>
    friend bool operator==(const Base&, const Base&) {
        return true;
    }
};

// A value whose memory is its stored form. Types whose width depends on the machine are refused, and so is bool, which
// a file could fill with any byte.
template <class T, class Element = std::remove_all_extents_t<T>>
concept storable = std::is_trivially_copyable_v<T> && !std::is_pointer_v<Element> && !std::is_same_v<Element, bool> &&
                   !std::is_same_v<Element, long> && !std::is_same_v<Element, unsigned long> && !std::ranges::view<T>;

// A direction, a file, and the prefix of every item's name. Loading answers whether the item was there.
class archiver {
public:
    archiver(bool storing, chunkfile& file, std::string_view prefix = {})
        : storing_(storing), file_(&file), prefix_(prefix) {}

    bool storing() const { return storing_; }
    bool loading() const { return !storing_; }
    chunkfile& file() const { return *file_; }
    int version() const;  // of the file

    const std::string& prefix() const { return prefix_; }
    std::string key(std::string_view name) const { return prefix_ + std::string(name); }
    archiver nested(std::string_view more_prefix) const { return {storing_, *file_, key(more_prefix)}; }

    // Whether the file being loaded has this item.
    bool has_item(std::string_view name, std::size_t size) const;

    // Numbers, enumerations, and arrays and plain records of them

    template <storable T>
    bool exchange(std::string_view name, T& value) const {
        return exchange_bytes(name, &value, sizeof value);
    }

    // Throws cant_read_file when the item is absent.
    template <storable T>
    void exchange_required(std::string_view name, T& value) const {
        exchange_required_bytes(name, &value, sizeof value);
    }

    // For a value that is stored as another type, such as a bool in one byte or a count in 32 bits.
    template <storable Stored, class T>
    bool exchange_as(std::string_view name, T& value) const {
        auto stored = static_cast<Stored>(value);
        const bool found = exchange(name, stored);
        if (found && loading()) value = static_cast<T>(stored);
        return found;
    }

    // A 32-bit code from 0 to `last`. Any other counts as absent, so the value is safe to index a table with.
    template <class Enum>
    bool exchange_enum(std::string_view name, Enum& value, Enum last) const {
        auto code = static_cast<std::int32_t>(value);
        if (!exchange(name, code) || code < 0 || code > static_cast<std::int32_t>(last)) return false;
        if (loading()) value = static_cast<Enum>(code);
        return true;
    }

    // A 32-bit word, of which only 1 is true.
    bool exchange_bool(std::string_view name, bool& value) const;

    bool exchange_bytes(std::string_view name, void* data, std::size_t size) const;
    void exchange_required_bytes(std::string_view name, void* data, std::size_t size) const;

    // Texts are two items: name + "l" holds the length, and name + "d" the bytes, unless there are none.
    // Storing one answers false.

    // A text of at most `capacity` stored bytes. A longer one is cut when stored, and not loaded.
    bool exchange_text(std::string_view name, std::string& text, std::size_t capacity) const;

    // A text of any length. It loads as empty when the file has its length but not its bytes.
    bool exchange_string(std::string_view name, std::string& text) const;

    // Unlike a text, a path keeps its bytes. One longer than a path may be is not loaded, or loaded cut to that length.
    enum class longer_path { ignored, cut };
    bool exchange_path(std::string_view name, pathspec& path, longer_path longer = longer_path::ignored) const;

    // A contained object, under a longer prefix

    template <class Object>
    void exchange_object(std::string_view more_prefix, Object& object) const {
        object.archive(nested(more_prefix));
    }

private:
    bool storing_;
    chunkfile* file_;
    std::string prefix_;
};

}  // namespace quorin
