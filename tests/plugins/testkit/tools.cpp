// Tools: "Etch" adds its depth at the pressed heixel and keeps the depth in its panel; "Stamp" is a brush that adds
// its dab mask. Each refuses the column that a test names ("etch refuses column", "stamp refuses column"), so that a
// stroke can fail live, or only when it is replayed; "Stamp" also spoils its dab at the column of "stamp spoils
// column".
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>

#include "kit.h"
#include "plugins.h"
#include "sdk/core/host_table.h"

namespace testkit {
namespace {

using mesaform::sdk::about_answer;
using mesaform::sdk::call_or_throw;
using mesaform::sdk::plugin;
using mesaform::sdk::tool_plugin;

using icon_pixels = std::array<uint8_t, MSF_ICON_BYTES>;

// Transparent but where `paints` says so.
template <class Paints>
icon_pixels make_icon(Paints paints, uint8_t red, uint8_t green, uint8_t blue) {
    icon_pixels pixels{};
    for (int y = 0; y < MSF_ICON_HEIGHT; ++y) {
        for (int x = 0; x < MSF_ICON_WIDTH; ++x) {
            // Rows follow one another without padding at three bytes a pixel: x = 2, y = 1 starts
            // at byte (MSF_ICON_WIDTH + 2) * 3.
            uint8_t* const pixel = &pixels[static_cast<std::size_t>((y * MSF_ICON_WIDTH + x) * 3)];
            const bool painted = paints(x, y);
            pixel[0] = painted ? red : 0;
            pixel[1] = painted ? green : 0;
            // Unpainted pixels are 0, 0, 1 and not 0, 0, 0, because Etch paints in pure black:
            // with a plain zero here its strokes could not be told from the transparent ground.
            pixel[2] = painted ? blue : 1;
        }
    }
    return pixels;
}

// The block whose size Etch passes to its base. InitSettings fills it, press and show_depth read
// it, and read_depth is the one place that changes it afterwards, within 1 to 100.
struct depth_settings {
    int32_t depth;
};

// Holds no fields of its own: the depth lives in the settings block, so that the panel and a press
// work from the same value.
class etch : public kit_plugin<tool_plugin> {
public:
    explicit etch(uint32_t index)
        : kit_plugin(index, MSF_KIND_TOOL, 1, 0,
                     {"Etch", "Adds its depth where it is pressed", "tool", sizeof(depth_settings), true}) {}

    void InitSettings(void* block) override { static_cast<depth_settings*>(block)->depth = 1; }
    void Run() override {}

    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        switch (event.code) {
            case MSF_TOOL_HOVER: return MSF_TOOL_EVENT_IGNORED;
            case MSF_TOOL_LEFT_DOWN:
                // Refused before press runs, so a refused column leaves the post as it was and
                // marks nothing as changed.
                if (event.position.column == wanted("etch refuses column")) return MSF_FAILED;
                press(event.position);
                return MSF_OK;
            case MSF_TOOL_BUILD_SETTINGS: build_panel(event); return MSF_OK;
            case MSF_TOOL_SHOW_SETTINGS: show_depth(event); return MSF_OK;
            case MSF_TOOL_SETTINGS_TEXT_CHANGED: read_depth(event); return MSF_OK;
            default: return MSF_OK;
        }
    }

protected:
    bool answer_more(about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_TOOLBAR_ICON:
                // A diagonal two pixels wide: row 3 paints columns 3 and 4.
                answer.icon(make_icon([](int x, int y) { return x == y || x == y + 1; }, 0, 0, 0));
                return true;
            case MSF_ABOUT_TOOL_EDITS_ON_PRESS: answer.integer(1); return true;
            case MSF_ABOUT_TOOL_TYPE: answer.integer(MSF_TOOL_TYPE_PLAIN); return true;
            default: return false;  // code 13 keeps the host's default
        }
    }

private:
    // Adds the depth to one post: an elevation of 10 with a depth of 3 becomes 13. The write
    // stands between begin_modify and end_modify, and the host hears of the changed rectangle once
    // the modification has ended.
    void press(const MSF_POINTER_POSITION& position) {
        // A press outside changes nothing, yet ToolEvent still answers MSF_OK for it.
        if (!position.inside) return;
        mesaform::sdk::doc_heightfield& target = document();
        target.begin_modify();
        target.set_elevation(
            position.column, position.row,
            target.elevation(position.column, position.row) + static_cast<float>(settings<depth_settings>().depth));
        if (position.column == wanted("etch spoils column")) {
            // As a careless tool might: NaN straight into the lent posts, which no entry of the host sees.
            MSF_HF_INFO info{};
            MSF_HF_LIMITS limits{};
            float* posts = nullptr;
            target.get_info(&info, &limits, &posts);
            // The posts lie row by row, info.width to a row: column 3 of row 2 in a width of 64 is
            // index 131. This overwrites the sum that set_elevation has just stored.
            posts[position.row * info.width + position.column] = std::numeric_limits<float>::quiet_NaN();
        }
        target.end_modify();
        // Both corners belong to the rectangle, so a single post has the same column and row
        // twice.
        const MSF_RECT changed{position.column, position.row, position.column, position.row};
        call_or_throw<&MSF_HOST_TABLE::mark_changed>(MSF_DOCUMENT_SLOT, &changed);
    }

    // Takes the request by value, so anything that the host writes into it is lost with the copy.
    // read_depth needs the answer and therefore calls the host with a request of its own.
    static void control(MSF_TOOL_EVENT& event, MSF_TOOL_CONTROL_REQUEST request) {
        call_or_throw<&MSF_HOST_TABLE::tool_panel_control>(&event, &request);
    }
    // Text too long for the field is cut and still terminated. Passing it through "%s" keeps a
    // percent sign in it from being read as a format.
    static MSF_TOOL_CONTROL_REQUEST with_text(int32_t operation, int32_t index, int32_t kind, const char* text) {
        MSF_TOOL_CONTROL_REQUEST request{operation, index, kind, 0, 0, {}};
        std::snprintf(request.value.text, sizeof request.value.text, "%s", text);
        return request;
    }

    // The label comes first, since the edit box is then placed to the right of it. The last step
    // fills the box with the kept depth, just as MSF_TOOL_SHOW_SETTINGS does.
    void build_panel(MSF_TOOL_EVENT& event) {
        control(event, with_text(MSF_CONTROL_SET_TEXT, 0, MSF_CONTROL_LABEL, "Depth:"));
        control(event, {MSF_CONTROL_SHOW, 0, MSF_CONTROL_LABEL, 0, 0, {}});
        MSF_TOOL_CONTROL_REQUEST place{MSF_CONTROL_PLACE_RIGHT_OF, 0, MSF_CONTROL_EDIT_BOX, 0, MSF_CONTROL_LABEL, {}};
        place.value.number = -1;
        control(event, place);
        MSF_TOOL_CONTROL_REQUEST width{MSF_CONTROL_SET_WIDTH, 0, MSF_CONTROL_EDIT_BOX, 0, 0, {}};
        width.value.number = 40;
        control(event, width);
        show_depth(event);
    }

    void show_depth(MSF_TOOL_EVENT& event) {
        // Room enough for any 32-bit number: the longest, -2147483648, takes 11 characters and the
        // terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(settings<depth_settings>().depth));
        control(event, with_text(MSF_CONTROL_SET_VALUE, 0, MSF_CONTROL_EDIT_BOX, text));
    }

    // Fetches the text of the edit box and keeps it as the depth if it is from 1 to 100; otherwise
    // the old depth stays, and the box is not rewritten.
    void read_depth(MSF_TOOL_EVENT& event) {
        MSF_TOOL_CONTROL_REQUEST request{MSF_CONTROL_GET_VALUE, 0, MSF_CONTROL_EDIT_BOX, 0, 0, {}};
        call_or_throw<&MSF_HOST_TABLE::tool_panel_control>(&event, &request);
        // Ends the text at the last place of the field, so that atoi stops there even if the host
        // filled it without a terminator.
        request.value.text[MSF_CONTROL_TEXT_LENGTH] = 0;
        // Text that does not start with a number, or is empty, gives 0 and so fails the lower
        // bound below; "12x" gives 12.
        const int depth = std::atoi(request.value.text);
        if (depth >= 1 && depth <= 100) settings<depth_settings>().depth = depth;
        // Reports the depth that is kept, not the one typed: after 250 is typed over a depth of 7,
        // a test reads 7.
        set_value("etch depth", settings<depth_settings>().depth);
    }
};

// A brush: each dab adds the mask, weighted by the selection and the brush limit, within the edit limits.
class stamp : public kit_plugin<tool_plugin> {
public:
    // The settings size is 0: a dab brings all that it needs in its block.
    explicit stamp(uint32_t index)
        : kit_plugin(index, MSF_KIND_TOOL, 1, 0, {"Stamp", "Adds the brush's dab", "tool", 0, true}) {}

    void Run() override {}

    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        switch (event.code) {
            case MSF_TOOL_HOVER: return MSF_TOOL_EVENT_IGNORED;
            case MSF_TOOL_BRUSH_DAB:
                if (!event.second_argument) return MSF_NULL_POINTER;
                // Checked before apply, so that a refused dab has not touched a single post.
                if (event.position.column == wanted("stamp refuses column")) return MSF_FAILED;
                apply(*static_cast<const MSF_DAB_BLOCK*>(event.second_argument));
                // Spoiled only after apply, so the lowest and highest elevations are already
                // recorded from the real sums.
                if (event.position.column == wanted("stamp spoils column"))
                    spoil(*static_cast<MSF_DAB_BLOCK*>(event.second_argument));
                return MSF_OK;
            default: return MSF_OK;
        }
    }

protected:
    bool answer_more(about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_TOOLBAR_ICON:
                answer.icon(make_icon([](int x, int y) { return x >= 4 && x <= 11 && y >= 4 && y <= 10; }, 200, 0, 0));
                return true;
            case MSF_ABOUT_TOOL_EDITS_ON_PRESS: answer.integer(1); return true;
            case MSF_ABOUT_TOOL_TYPE: answer.integer(MSF_TOOL_TYPE_BRUSH); return true;
            default: return false;
        }
    }

private:
    // The stride counts bytes while the column counts values, hence the step through char. For
    // floats with a stride of 256, row 2 and column 3 lie 2 * 256 + 3 * 4 = 524 bytes in.
    template <class Value>
    static const Value* at(const Value* first, int32_t stride, int32_t row, int32_t column) {
        return reinterpret_cast<const Value*>(reinterpret_cast<const char*>(first) + row * stride) + column;
    }

    // As a careless brush might: NaN into the first post of the block, which no entry of the host sees.
    static void spoil(MSF_DAB_BLOCK& dab) { dab.elevations[0] = std::numeric_limits<float>::quiet_NaN(); }

    // A mask value of 10, fully selected, under a brush limit of 51 weighs 10 * 51 / 255 = 2; a
    // post at 99 would become 101 and is held at an upper limit of 100. The extremes take the
    // clamped value and are only ever widened, so the caller must have set them beforehand.
    static void apply(const MSF_DAB_BLOCK& dab) {
        // First and last are both included: rows 3 to 5 make 3. A last row before the first gives
        // no more than 0, and the loop does not run.
        const int32_t rows = dab.last_mask_row - dab.first_mask_row + 1;
        const int32_t columns = dab.last_mask_column - dab.first_mask_column + 1;
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                // Rows and columns count from 0 in every array, so mask_cell must already point at
                // the first cell in use, not at the corner of the whole mask.
                float weight = *at(dab.mask_cell, dab.mask_stride, row, column);
                // Without a selection the post counts in full; with one, 65535 is full weight and
                // 0 leaves the post unmoved, apart from the clamping.
                if (dab.selection) weight *= *at(dab.selection, dab.selection_stride, row, column) / 65535.0f;
                if (dab.brush_limit) weight *= *at(dab.brush_limit, dab.brush_limit_stride, row, column) / 255.0f;
                float* const post = const_cast<float*>(at<float>(dab.elevations, dab.elevation_stride, row, column));
                *post = std::clamp(*post + weight, dab.lower_limit, dab.upper_limit);
                *dab.lowest = std::min(*dab.lowest, *post);
                *dab.highest = std::max(*dab.highest, *post);
            }
        }
    }
};

}  // namespace

std::unique_ptr<plugin> make_etch(uint32_t index) {
    return std::make_unique<etch>(index);
}
std::unique_ptr<plugin> make_stamp(uint32_t index) {
    return std::make_unique<stamp>(index);
}

}  // namespace testkit
