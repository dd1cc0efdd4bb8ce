// Filters: "Add One" adds its setting to every post and then reports its progress (or fails, when a test asks for
// "add one fails", or spoils a post, when it asks for "add one spoils"), "Bump..." adds what its dialog chose, "Mishap"
// fails half-way.
#include <cstdio>
#include <limits>

#include "foundation/errors/exceptions.h"
#include "kit.h"
#include "plugins.h"
#include "sdk/core/host_table.h"

namespace testkit {

using mesaform::sdk::about_answer;
using mesaform::sdk::call_or_throw;
using mesaform::sdk::plugin;

void add_to_every_post(float amount) {
    mesaform::sdk::doc_heightfield document;
    MSF_HF_INFO info{};
    MSF_HF_LIMITS limits{};
    float* posts = nullptr;
    document.begin_modify();
    document.get_info(&info, &limits, &posts);
    for (int32_t row = 0; row < info.breadth; ++row) {
        float* const first = reinterpret_cast<float*>(reinterpret_cast<char*>(posts) + row * info.row_stride);
        for (int32_t column = 0; column < info.width; ++column) first[column] += amount;
    }
    document.end_modify();
}

namespace {

using mesaform::sdk::call_entry;

// As a careless module might: NaN at post (3, 2), written straight into the document's posts ("add one spoils" 1), or
// into a scratch heightfield's and carried in with copy_region (2). No entry of the host sees the value. Once only, so
// that the replay that puts the document back runs as it should.
void spoil_a_post() {
    const double how = wanted("add one spoils");
    if (how != 1 && how != 2) return;
    set_value("add one spoils", 0);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    MSF_HF_INFO info{};
    MSF_HF_LIMITS limits{};
    float* posts = nullptr;
    call_entry<&MSF_HOST_TABLE::begin_modify>(MSF_DOCUMENT_SLOT);
    if (how == 1) {
        call_entry<&MSF_HOST_TABLE::get_heightfield_info>(MSF_DOCUMENT_SLOT, &info, &limits, &posts);
        posts[2 * info.width + 3] = nan;
    } else {
        const int32_t scratch = mesaform::sdk::require_entry<&MSF_HOST_TABLE::new_scratch_heightfield>()(1, 1);
        call_entry<&MSF_HOST_TABLE::get_heightfield_info>(scratch, &info, &limits, &posts);
        posts[0] = nan;
        const MSF_RECT post{3, 2, 3, 2};
        call_entry<&MSF_HOST_TABLE::copy_region>(scratch, nullptr, MSF_DOCUMENT_SLOT, &post, MSF_MERGE_REPLACE,
                                                 MSF_RESAMPLE_NEAREST);
        call_entry<&MSF_HOST_TABLE::free_scratch_heightfield>(scratch);
    }
    call_entry<&MSF_HOST_TABLE::end_modify>(MSF_DOCUMENT_SLOT);
}

struct amount_settings {
    int32_t amount;
};

class add_one : public kit_plugin<plugin> {
public:
    explicit add_one(uint32_t index)
        : kit_plugin(index, MSF_KIND_FILTER, 1, 0,
                     {"Add One", "Adds its amount to every post", "filter", sizeof(amount_settings), true}) {}

    void InitSettings(void* block) override { static_cast<amount_settings*>(block)->amount = 1; }
    void Run() override {
        if (wanted("add one fails") == 1) throw quorin::string_error{"Add One refused"};
        add_to_every_post(static_cast<float>(settings<amount_settings>().amount));
        spoil_a_post();
        // Where the host hears Escape; what it answers then is its own business.
        mesaform::sdk::call_entry<&MSF_HOST_TABLE::set_progress>(1.0F);
    }

protected:
    bool answer_more(about_answer& answer) override {
        if (answer.code() != MSF_ABOUT_SETTINGS_TEXT) return false;
        char text[32];
        std::snprintf(text, sizeof text, "Amount: %d", static_cast<int>(settings<amount_settings>().amount));
        answer.text(text);
        return true;
    }
};

// Its "dialog" chooses 5, which stays in the settings for the run and for every replay.
class bump : public kit_plugin<plugin> {
public:
    explicit bump(uint32_t index)
        : kit_plugin(index, MSF_KIND_FILTER, 1, 0,
                     {"Bump...", "Raises every post by the height chosen", "filter", sizeof(amount_settings), true}) {}

    void InitSettings(void* block) override { static_cast<amount_settings*>(block)->amount = 0; }
    void UI(int32_t& result) override {
        settings<amount_settings>().amount = 5;
        result = MSF_DIALOG_RUN;
    }
    void Run() override { add_to_every_post(static_cast<float>(settings<amount_settings>().amount)); }
};

// Changes rows 0 to 31 and gives up with the text "boom", leaving the heightfield open for changes.
class mishap : public kit_plugin<plugin> {
public:
    explicit mishap(uint32_t index)
        : kit_plugin(index, MSF_KIND_FILTER, 1, 0, {"Mishap", "Fails half-way through", "filter"}) {}

    void Run() override {
        mesaform::sdk::doc_heightfield& target = document();
        target.begin_modify();
        const int32_t width = target.width();
        const int32_t rows = std::min<int32_t>(32, target.breadth());
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < width; ++column) target.set_elevation(column, row, 7);
        throw quorin::string_error{"boom"};
    }
};

}  // namespace

std::unique_ptr<plugin> make_add_one(uint32_t index) {
    return std::make_unique<add_one>(index);
}
std::unique_ptr<plugin> make_bump(uint32_t index) {
    return std::make_unique<bump>(index);
}
std::unique_ptr<plugin> make_mishap(uint32_t index) {
    return std::make_unique<mishap>(index);
}

}  // namespace testkit
