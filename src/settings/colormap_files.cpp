/*
 * Reads colour maps from text files, one statement to a line, into a list sorted by name.
 * parse_colormap_file hands each line to a colormap_parser, which looks up the keyword in a table
 * and calls the method for it; that method changes the open map or the notation for later maps. A
 * map joins the caller's list when its colormap_end has passed the checks. load_colormaps starts
 * the list with the default map and adds the program's file, then the user's, and find_colormap
 * searches the result.
 */
#include "settings/colormap_files.h"

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "foundation/text/token_cursor.h"
#include "georef/units/unit.h"
#include "settings/prefs.h"

namespace mesaform {
namespace {

using quorin::text_error;

// How much of what follows the keyword is looked at, the opening quote included.
constexpr std::size_t name_limit = 63;
constexpr std::size_t description_limit = 100;
constexpr std::size_t units_limit = 31;

constexpr std::size_t reported_line_length = 47;

// What follows a keyword on its line.
class arguments {
public:
    // Both members are views of the line, so this object must not outlive it. word and number move
    // tokens_ forward, while quoted looks at text_ from its start.
    explicit arguments(std::string_view text) : text_(text), tokens_(text) {}

    std::string_view word(const char* if_missing) {
        const std::string_view token = tokens_.next_token();
        if (token.empty()) throw text_error(if_missing);
        return token;
    }

    double number(const char* if_missing) {
        const std::string_view token = word(if_missing);
        if (!quorin::is_number_text(token)) throw text_error(if_missing);
        return quorin::parse_double(token);
    }

    // The end of the line closes it too.
    std::string quoted(std::size_t limit, const char* if_missing) const {
        const std::size_t quote = text_.find('"');
        if (quote == std::string_view::npos) throw text_error(if_missing);
        // The limit counts from the start of the text, not from the quote: with a limit of 63 and
        // the quote in first place, 62 are left for the name. If the quote lies beyond the limit,
        // std::min keeps substr within range and the result is empty.
        const std::string_view within_limit = quorin::cut_utf8(text_, limit);
        const std::string_view text = within_limit.substr(std::min(quote + 1, within_limit.size()));
        return std::string(text.substr(0, text.find('"')));
    }

private:
    std::string_view text_;
    quorin::token_cursor tokens_;
};

// Given outside a map these hold for all later maps, and inside for that map alone.
struct entry_notation {
    // Any text other than "normalized" counts as a real unit, whose positions add_entry converts
    // to metres.
    std::string units = "normalized";
    bool byte_colors = false;

    bool has_real_units() const { return units != "normalized"; }
};

// The map between its colormap_begin and colormap_end. It has its own copy of the notation, so
// that a change made inside goes away with it.
struct open_map {
    quorin::colormap map;
    entry_notation notation;
    bool last_entry_at_one = false;
};

class colormap_parser {
public:
    explicit colormap_parser(std::vector<quorin::colormap>& maps) : maps_(maps) {}

    // Throws text_error for a mistake that it can name.
    void parse_line(std::string_view line) {
        struct statement {
            std::string_view keyword;
            void (colormap_parser::*parse)(arguments&);
        };
        static constexpr std::array<statement, 7> statements{{
            {"colormap_begin", &colormap_parser::begin_map},
            {"colormap_end", &colormap_parser::end_map},
            {"entry", &colormap_parser::add_entry},
            {"name", &colormap_parser::set_name},
            {"desc", &colormap_parser::set_description},
            {"colorformat", &colormap_parser::set_color_format},
            {"units", &colormap_parser::set_units},
        }};

        const std::string_view keyword = quorin::token_cursor(quorin::trim_view(line)).next_token();
        // Blank lines and comment lines end here; a comment needs its "//" at the start of the
        // line's first word.
        if (keyword.empty() || keyword.starts_with("//")) return;
        const auto found = std::ranges::find(statements, keyword, &statement::keyword);
        if (found == statements.end()) throw text_error("unknown keyword encountered");

        // Skips the keyword and one separator. In "    entry 0.5" the keyword is at 4 and 5 long,
        // so the rest starts at 10 with "0.5". A bare "colormap_end" gives 13 for a line of 12,
        // which std::min cuts back to an empty rest.
        const std::size_t past_separator = line.find(keyword) + keyword.size() + 1;
        arguments rest(line.substr(std::min(past_separator, line.size())));
        (this->*found->parse)(rest);
    }

private:
    open_map& current_map(const char* if_outside) {
        if (!open_) throw text_error(if_outside);
        return *open_;
    }

    entry_notation& current_notation() { return open_ ? open_->notation : file_notation_; }

    void begin_map(arguments&) {
        if (open_)
            throw text_error("a 'colormap_begin' statement was encountered while already processing a color map");
        open_ = open_map{{}, file_notation_};
        // The map keeps its own flag for real units, which has to agree with the notation it
        // starts with.
        open_->map.set_real_units(file_notation_.has_real_units());
    }

    void end_map(arguments&) {
        const open_map& open =
            current_map("a 'colormap_end' statement was encountered without a matching 'colormap_begin' statement");
        // Positions of a normalized map must end at exactly 1; a map in real units may end
        // anywhere. All checks come before push_back, so the list receives no map that fails them.
        if (!open.map.has_real_units() && !open.last_entry_at_one)
            throw text_error("the color map's last entry did not have a position of 1.0");
        if (open.map.name().empty()) throw text_error("The color map was not named");
        if (open.map.entries().size() < 2) throw text_error("a color map needs at least two entries");
        maps_.push_back(open.map);
        open_.reset();
    }

    void add_entry(arguments& rest) {
        open_map& open = current_map("entries can only be declared inside a color map");
        double position = rest.number("expected position argument after keyword 'entry'");
        const auto next_level = [&] {
            const double level = rest.number("expected RGB color argument after keyword 'entry' and position value");
            return static_cast<float>(open.notation.byte_colors ? level / 255 : level);
        };
        // The braces matter: they evaluate the three calls from left to right, so the numbers on
        // the line become red, green and blue in that order. With byte colours 150 becomes 150 /
        // 255, about 0.588.
        const quorin::_RGBcolor color{next_level(), next_level(), next_level()};
        if (open.map.has_real_units()) position = in_metres(position, open.notation.units);
        open.map.add_entry(color, position);
        // Tested after the conversion to metres, but end_map asks for it only when the map has no
        // real units, and then the position is the number from the file.
        open.last_entry_at_one = position == 1;
    }

    // An unknown label is no mistake of this line, so it is not thrown as one.
    static double in_metres(double position, std::string_view units) {
        try {
            return quorin::measurement::convert_by_label(position, units, "m");
        } catch (const text_error& error) {
            throw quorin::general_error(error.what());
        }
    }

    void set_name(arguments& rest) {
        open_map& open = current_map("names can only be declared inside a color map");
        open.map.set_name(rest.quoted(name_limit, "expected string argument after 'name' keyword"));
    }

    void set_description(arguments& rest) {
        open_map& open = current_map("descriptions can only be declared inside a color map");
        open.map.set_description(rest.quoted(description_limit, "expected string argument after 'desc' keyword"));
    }

    void set_color_format(arguments& rest) {
        // Any word other than "byte" means that levels are used as they are written, without the
        // division by 255.
        current_notation().byte_colors = rest.word("argument expected after 'colorformat' keyword") == "byte";
    }

    void set_units(arguments& rest) {
        current_notation().units = rest.quoted(units_limit, "unit name or 'normalized' expected after 'units' keyword");
        // An open map must be told at once, since add_entry and end_map ask the map and not the
        // notation. Outside a map, begin_map passes the setting on later.
        if (open_) open_->map.set_real_units(open_->notation.has_real_units());
    }

    std::vector<quorin::colormap>& maps_;
    entry_notation file_notation_;
    std::optional<open_map> open_;
};

}  // namespace

std::string colormap_file_error::report() const {
    return quorin::format_text("Read error encountered.\n\nFile: %s\nLine number: %d\nLine contents: %s\nDetails: %s",
                               file.c_str(), line, line_text.empty() ? "N/A" : line_text.c_str(), message.c_str());
}

void parse_colormap_file(const quorin::pathspec& path, std::vector<quorin::colormap>& maps) {
    // Opened before the try block, so an exception from opening the file reaches the caller
    // unchanged and not as a colormap_file_error.
    quorin::diskfile file(path, "rb");
    colormap_parser parser(maps);
    // Declared outside the try block so that the handler can still quote the line that failed.
    std::optional<std::string> line;
    int line_number = 0;
    try {
        while ((line = file.read_line())) {
            ++line_number;
            parser.parse_line(*line);
        }
    } catch (const text_error& error) {
        const std::string beginning(quorin::cut_utf8(line.value_or(""), reported_line_length));
        throw colormap_file_error{{error.what(), line_number}, path, beginning};
    } catch (...) {
        // Exceptions of other types are reported with the line number alone, without their text or
        // the line's contents.
        throw colormap_file_error{{"Unknown", line_number}, path, {}};
    }
    // Stable, so maps of the same name stay in the order in which they were appended: those of the
    // program's file come before the user's. An error leaves the function before this point, and
    // the list stays unsorted.
    std::ranges::stable_sort(maps, {}, &quorin::colormap::name);
}

quorin::colormap default_colormap() {
    const color_prefs& colors = preferences().colors;
    quorin::colormap map;
    map.set_two_color_ramp(colors.low_point, colors.high_point);
    map.set_name(" Default");  // the blank sorts it first
    return map;
}

std::vector<quorin::colormap> load_colormaps() {
    std::vector maps{default_colormap()};
    parse_colormap_file(quorin::app_folder() / "colormaps.txt", maps);
    const quorin::pathspec users_own = quorin::user_or_app_file(user_colormaps_file_name);
    if (users_own.exists()) parse_colormap_file(users_own, maps);
    return maps;
}

quorin::colormap find_colormap(std::string_view name) {
    // Both files are read again on each call, and a colormap_file_error from either passes to the
    // caller.
    const std::vector<quorin::colormap> maps = load_colormaps();
    const auto found = std::ranges::find(maps, name, &quorin::colormap::name);
    // front() needs a list that is not empty, which holds because load_colormaps begins with the
    // default map.
    return found != maps.end() ? *found : maps.front();
}

}  // namespace mesaform
