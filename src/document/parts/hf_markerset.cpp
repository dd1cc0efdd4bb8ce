/*
 * Keeps a document's markers of one kind, whether they are appended or parsed. The set makes its
 * own markers and parser contexts, and append copies foreign markers into an hf_marker, which is
 * what the unchecked casts rely on. Parsing writes captions straight into the marker and leaves
 * other tokens to the base context.
 */
#include "document/parts/hf_markerset.h"

#include "foundation/numbers/to_int.h"
#include "heightfield/markers/marker_parser.h"

namespace mesaform {
namespace {

class hf_marker_parser_context : public quorin::marker_parser_context {
public:
    explicit hf_marker_parser_context(hf_marker& target) : marker_parser_context(target), captions_(target.captions) {}

protected:
    // A token that comes twice overwrites the earlier value. A labelpos outside the enum is stored
    // as it comes, and hf_marker::is_valid refuses it later.
    void parse(std::string_view token) override {
        if (token == "label")
            captions_.label = trim_marker_text(get_string_argument());
        else if (token == "note")
            captions_.note = trim_marker_text(get_string_argument());
        else if (token == "showlabel")
            captions_.show_label = get_bool_argument();
        else if (token == "showelev")
            captions_.show_elevation = get_bool_argument();
        else if (token == "showslope")
            captions_.show_slope = get_bool_argument();
        else if (token == "labelpos")
            captions_.position = static_cast<label_position>(quorin::to_int(get_float_argument()));
        else
            marker_parser_context::parse(token);
    }

private:
    // Refers into the marker being parsed, which must outlive this context.
    marker_captions& captions_;
};

class hf_markerset_parser_context : public quorin::markerset_parser_context {
public:
    using markerset_parser_context::markerset_parser_context;

protected:
    std::unique_ptr<quorin::marker_parser_context> new_marker_context(quorin::marker& fresh) override {
        return std::make_unique<hf_marker_parser_context>(static_cast<hf_marker&>(fresh));
    }
};

}  // namespace

std::vector<hf_marker*> hf_markerset::all() const {
    std::vector<hf_marker*> markers;
    markers.reserve(count());
    // The set keeps ownership, so a pointer lasts only as long as its marker.
    for (const auto& each : *this) markers.push_back(static_cast<hf_marker*>(each.get()));
    return markers;
}

std::unique_ptr<quorin::marker> hf_markerset::new_marker() const {
    return std::make_unique<hf_marker>();
}

hf_marker& hf_markerset::append(std::unique_ptr<quorin::marker> added) {
    // The marker must not be null, because a failed cast leads straight to reading it. The copy of
    // a foreign marker has default captions.
    if (!dynamic_cast<hf_marker*>(added.get())) {
        auto copy = new_marker();
        copy->assign(*added);
        added = std::move(copy);
    }
    auto& member = static_cast<hf_marker&>(markerset::append(std::move(added)));
    // Taken from the set at this moment: a later change of the set's hf does not by itself reach
    // the markers already in it.
    member.hf = hf;
    return member;
}

std::unique_ptr<quorin::markerset_parser_context> hf_markerset::new_parser_context() {
    return std::make_unique<hf_markerset_parser_context>(*this);
}

}  // namespace mesaform
