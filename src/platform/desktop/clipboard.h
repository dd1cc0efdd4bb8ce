// Puts text, pictures and blocks of bytes on the desktop's clipboard and gets them back. Failures throw text_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

class dib;

struct clipboard_format {
    std::string mime_type;

    bool operator==(const clipboard_format&) const = default;
};

// One of the program's own formats. The same name gives the same format in every process.
clipboard_format register_clipboard_format(std::string_view name);

class clipboard {
public:
    clipboard();
    ~clipboard();
    clipboard(const clipboard&) = delete;
    clipboard& operator=(const clipboard&) = delete;

    static clipboard_format text_format() { return {"text/plain"}; }
    static clipboard_format image_format() { return {"application/x-qt-image"}; }

    void empty();
    bool is_empty() const;
    bool has_format(const clipboard_format& format) const;
    bool has_any_format(std::span<const clipboard_format> formats) const;

    // Gives room for the caller to fill, zeroed unless the caller writes every byte; end_put then replaces what the
    // clipboard holds, without copying the room. A text ends at its first zero byte, if it has one.
    enum class room { zeroed, written_whole };
    std::span<std::uint8_t> begin_put(const clipboard_format& format, std::size_t byte_count, room kind = room::zeroed);
    void end_put();

    void put_data(const clipboard_format& format, std::span<const std::uint8_t> bytes);
    void put_text(std::string_view text);
    void put_image(const dib& picture);

    // Bytes that stay until this object's next put or get, or until the program itself changes the clipboard. A
    // text comes as UTF-8, without a terminator.
    std::span<const std::uint8_t> get_data(const clipboard_format& format);

    std::string get_text();
    dib get_image() const;  // 24 bits, top-down

private:
    struct held_bytes;

    std::unique_ptr<held_bytes> held_;
    std::optional<clipboard_format> pending_format_;
};

// Replaces what the clipboard holds by the picture.
void copy_to_clipboard(const dib& picture);

// Which formats the clipboard offers, for enable rules. Under X11 every question about another owner's data waits for
// that owner, so the answers are asked once after each change of the clipboard and kept until the next.
bool clipboard_offers(const clipboard_format& format);
bool clipboard_offers_anything();

// Counts the changes of the clipboard, for whoever keeps an answer that depends on what it holds.
std::uint64_t clipboard_generation();

}  // namespace quorin
