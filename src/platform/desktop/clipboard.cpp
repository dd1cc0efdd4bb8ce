/*
 * Wraps Qt's clipboard, which is the one state that all objects here share. The put methods build
 * a QMimeData and give it to Qt, and each put replaces everything that was there. A get keeps its
 * bytes in the object's held_, so the returned span lives no longer than that. begin_put and
 * end_put form a pair, joined by pending_format_, and a get_data between them cancels the put. The
 * free functions at the end answer from a cache that the clipboard's change signal clears.
 */
#include "platform/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/text/encoding.h"
#include "platform/screen/dib_image.h"

namespace quorin {
namespace {

constexpr const char* no_memory_text = "couldn't allocate clipboard memory";
constexpr const char* not_put_text = "couldn't copy data to clipboard";
constexpr const char* no_data_text = "couldn't retrieve clipboard data";
constexpr std::string_view clipboard_memory_tag = "clipboard";

// The result belongs to Qt, may be null and can become invalid when the clipboard changes, so it
// is fetched anew for each question and not stored.
const QMimeData* contents() {
    return QGuiApplication::clipboard()->mimeData();
}

// setMimeData takes ownership, hence the release.
void hand_over(std::unique_ptr<QMimeData> data) {
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// Cuts at the first zero byte, so "ab\0cd" gives "ab"; without one, find returns npos and the
// whole text is kept.
std::string text_in(std::string_view bytes) {
    return decode_text(bytes.substr(0, bytes.find('\0')));
}

// What the clipboard offered when it was last asked, forgotten whenever it changes.
struct offered_formats {
    std::uint64_t generation = 0;
    // No value means not asked yet, which differs from a known false.
    std::optional<bool> anything;
    std::map<std::string, bool, std::less<>> formats;
    bool watching = false;

    // Connects once. The handler captures this, so the object must stay at its address as long as
    // the clipboard can signal; the static in offered() sees to that.
    void watch() {
        if (watching) return;
        watching = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [this](QClipboard::Mode mode) {
            // The same signal also reports the X11 mouse selection, which must not drop the
            // answers.
            if (mode != QClipboard::Clipboard) return;
            ++generation;
            anything.reset();
            formats.clear();
        });
    }
};

// Call it only after has_application() has returned true, since watch needs the clipboard.
offered_formats& offered() {
    static offered_formats known;
    known.watch();
    return known;
}

bool has_application() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

clipboard_format register_clipboard_format(std::string_view name) {
    return {"application/x-" + std::string(name)};
}

// A block in our own memory, which the clipboard shows as its data for as long as it holds it. A large block is then
// neither copied nor given fresh pages on each Copy.
class owned_block_data : public QMimeData {
public:
    // fromRawData does not copy, so it must point into block_, the member, and not into the
    // parameter, which has been moved from by then. block_ must not be resized or replaced
    // afterwards.
    owned_block_data(const QString& type, tracked_array<std::uint8_t> block) : block_(std::move(block)) {
        setData(type, QByteArray::fromRawData(reinterpret_cast<const char*>(block_.data()),
                                              static_cast<qsizetype>(block_.size())));
    }

private:
    tracked_array<std::uint8_t> block_;
};

struct clipboard::held_bytes {
    tracked_array<std::uint8_t> room;  // being filled
    QByteArray bytes;                  // what was got
};

clipboard::clipboard() : held_(std::make_unique<held_bytes>()) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) throw text_error("couldn't access clipboard.");
}

// Defined here because unique_ptr can delete held_bytes only where that type is complete.
clipboard::~clipboard() = default;

void clipboard::empty() {
    QGuiApplication::clipboard()->clear();
}

bool clipboard::is_empty() const {
    const QMimeData* data = contents();
    return !data || data->formats().isEmpty();
}

bool clipboard::has_format(const clipboard_format& format) const {
    const QMimeData* data = contents();
    return data && data->hasFormat(QString::fromStdString(format.mime_type));
}

bool clipboard::has_any_format(std::span<const clipboard_format> formats) const {
    return std::ranges::any_of(formats, [this](const clipboard_format& format) { return has_format(format); });
}

// The old room is freed before the new one is allocated, and the format is set last. When the
// allocation fails, no put is pending and end_put throws.
std::span<std::uint8_t> clipboard::begin_put(const clipboard_format& format, std::size_t byte_count, room kind) {
    pending_format_.reset();
    held_->room = {};
    try {
        held_->room = kind == room::zeroed
                          ? tracked_array<std::uint8_t>(byte_count, clipboard_memory_tag)
                          : tracked_array<std::uint8_t>(byte_count, clipboard_memory_tag, uninitialised);
    } catch (...) {
        throw text_error(no_memory_text);
    }
    pending_format_ = format;
    return held_->room.span();
}

void clipboard::end_put() {
    if (!pending_format_) throw text_error(not_put_text);
    // Clearing both format and room makes a second end_put throw instead of putting an empty
    // block.
    const clipboard_format format = *std::exchange(pending_format_, std::nullopt);
    tracked_array<std::uint8_t> block = std::exchange(held_->room, {});
    // Text is decoded and cut, so it takes a copy: a zeroed room of 10 bytes filled with "abc"
    // arrives as "abc".
    if (format == text_format()) {
        return put_text({reinterpret_cast<const char*>(block.data()), block.size()});
    }
    hand_over(std::make_unique<owned_block_data>(QString::fromStdString(format.mime_type), std::move(block)));
}

void clipboard::put_data(const clipboard_format& format, std::span<const std::uint8_t> bytes) {
    const auto* first = reinterpret_cast<const char*>(bytes.data());
    if (format == text_format()) return put_text({first, bytes.size()});
    auto data = std::make_unique<QMimeData>();
    // This QByteArray copies, so the caller's bytes may go once the call returns.
    data->setData(QString::fromStdString(format.mime_type), QByteArray(first, static_cast<qsizetype>(bytes.size())));
    hand_over(std::move(data));
}

void clipboard::put_text(std::string_view text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(text_in(text)));
    hand_over(std::move(data));
}

void clipboard::put_image(const dib& picture) {
    const QImage image = to_qimage(picture);
    // A created picture that gives no QImage is reported as lack of memory, one never created as
    // nothing to copy.
    if (image.isNull()) throw text_error(picture.is_created() ? no_memory_text : not_put_text);
    QGuiApplication::clipboard()->setImage(image);
}

std::span<const std::uint8_t> clipboard::get_data(const clipboard_format& format) {
    pending_format_.reset();
    if (!has_format(format)) throw text_error(no_data_text);
    // Our own block is only shown, not copied: it stays while the clipboard holds it, which is at least until the
    // next change that our own code makes.
    QByteArray& bytes = held_->bytes;
    bytes = contents()->data(QString::fromStdString(format.mime_type));
    if (format == text_format()) {
        const std::string text = text_in({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        // The decoded text goes back into held_, because the returned span must not point into the
        // local string.
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Returns a copy, which outlasts the next put or get.
std::string clipboard::get_text() {
    const std::span<const std::uint8_t> text = get_data(text_format());
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

dib clipboard::get_image() const {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) throw text_error(no_data_text);
    return to_dib(image);
}

// Without a GUI application the constructor throws, whereas the query functions below just return
// false or 0.
void copy_to_clipboard(const dib& picture) {
    clipboard().put_image(picture);
}

bool clipboard_offers(const clipboard_format& format) {
    // This answer is not cached, so asking before the application exists does no harm later.
    if (!has_application()) return false;
    offered_formats& known = offered();
    const auto found = known.formats.find(format.mime_type);
    if (found != known.formats.end()) return found->second;
    const QMimeData* data = contents();
    const bool has = data && data->hasFormat(QString::fromStdString(format.mime_type));
    // A false is kept as well, so an absent format is not asked for again until the next change.
    known.formats.emplace(format.mime_type, has);
    return has;
}

bool clipboard_offers_anything() {
    if (!has_application()) return false;
    offered_formats& known = offered();
    if (!known.anything) {
        const QMimeData* data = contents();
        known.anything = data && !data->formats().isEmpty();
    }
    return *known.anything;
}

// Counting starts with the first call that reaches offered(); earlier changes are not included.
// Compare values only for equality with one kept before.
std::uint64_t clipboard_generation() {
    return has_application() ? offered().generation : 0;
}

}  // namespace quorin
