// A point that the user has placed on the heightfield.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/geometry/named_vector.h"
#include "foundation/objects/generic_object.h"

namespace quorin {

class marker : public generic_object {
public:
    marker() = default;

    // A copy would lose what a derived kind adds. Use assign.
    marker(const marker&) = delete;
    marker& operator=(const marker&) = delete;

    // Column, elevation and row.
    const CDVector& position() const { return position_; }
    void set_position(double x, double y, double z) { position_.set(x, y, z); }
    void set_position_from(const DVector& point) { position_ = point; }

    std::int8_t id() const { return id_; }
    void set_id(int id) { id_ = static_cast<std::int8_t>(id); }  // only the low eight bits count

    bool is_selected() const { return selected_; }
    void set_selected(bool selected) { selected_ = selected; }

    virtual void assign(const marker& other);
    virtual bool equals(const marker& other) const;

    // What stands between the braces of the marker's block. Whether it is selected is not written.
    virtual void append_text(std::string& text) const;

    // The figure that reports and the undo budget count with.
    virtual std::size_t memory_used() const { return 64; }

    // For derived kinds, whose members can be out of range.
    virtual bool is_valid() const { return true; }

    property_value get_property(std::string_view name) const override;  // "id", "selected"
    generic_object* find_child(std::string_view name) override;         // "pos"

private:
    friend class markerset;

    CDVector position_;
    std::int8_t id_ = 0;
    bool selected_ = false;
    std::size_t index_in_set_ = 0;
};

}  // namespace quorin
