// The markers of one document, in the order in which they were added. Files and the clipboard carry them as text:
//
//     mark {
//     id 5 pos 1.000000 2.000000 3.000000
//     }
//
// A set of a derived kind of marker overrides new_marker and new_parser_context.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/archive/archivable.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"
#include "heightfield/markers/marker.h"

namespace quorin {

class markerset_parser_context;

enum class markerset_event {
    changed = 4,  // the parameter is the markerset
};

class markerset : public archivable, public generic_object, public notifier {
public:
    markerset() = default;
    markerset(const markerset&) = delete;
    markerset& operator=(const markerset&) = delete;

    // ---- Going through the markers. Each keeps its address for as long as it is in the set. ----

    // for (const auto& each : set) each->position()
    auto begin() const { return markers_.begin(); }
    auto end() const { return markers_.end(); }

    // Null where there is no such marker, and for the neighbours of one that is not in the set.
    marker* at(std::size_t index) const { return index < markers_.size() ? markers_[index].get() : nullptr; }
    marker* first() const { return at(0); }
    marker* last() const { return empty() ? nullptr : markers_.back().get(); }
    marker* next(const marker& member) const;
    marker* prev(const marker& member) const;

    // ---- Questions ----

    bool empty() const { return markers_.empty(); }
    int count() const { return static_cast<int>(markers_.size()); }
    int count_selected(bool selected = true) const;
    bool equals(const markerset& other) const;
    bool is_consistent() const;  // every marker is valid
    std::size_t memory_used() const;

    // ---- Changes. None tells the listeners: whoever finishes a change calls notify_changed. ----

    virtual std::unique_ptr<marker> new_marker() const;
    virtual marker& append(std::unique_ptr<marker> added);

    // Destroys the marker, and gives the one that followed it. One that is not in the set is left alone.
    marker* remove(const marker& member);
    void remove_if(const std::function<bool(const marker&)>& unwanted);
    void clear() { markers_.clear(); }

    // Replaces the markers by copies of the other's, of this set's own kind.
    void assign(const markerset& other);

    void select_all(bool selected);
    void notify_changed() { notify(markerset_event::changed, this); }

    // ---- The text form ----

    std::string to_text(bool only_selected = false) const;

    // Appends the markers of the text. An error is shown to the user and ends the reading; those before it stay.
    void from_text(std::string_view text);

    // Loading appends, as from_text does.
    void archive(const archiver& ar) override;

    // ---- For plug-ins ----

    property_value get_property(std::string_view name) const override;  // "count"
    generic_object* find_child(std::string_view name) override;         // a marker's index, from "0"

protected:
    virtual std::unique_ptr<markerset_parser_context> new_parser_context();

private:
    bool holds(const marker& candidate) const { return at(candidate.index_in_set_) == &candidate; }
    void renumber_from(std::size_t index);

    std::vector<std::unique_ptr<marker>> markers_;
};

}  // namespace quorin
