#include "heightfield/markers/marker.h"

#include "foundation/text/format_text.h"

namespace quorin {

void marker::assign(const marker& other) {
    position_ = other.position_;
    id_ = other.id_;
    selected_ = other.selected_;
}

bool marker::equals(const marker& other) const {
    return id_ == other.id_ && selected_ == other.selected_ && DVector(position_) == DVector(other.position_);
}

void marker::append_text(std::string& text) const {
    text += format_text("id %d pos %.6f %.6f %.6f\n", id_, position_.x, position_.y, position_.z);
}

property_value marker::get_property(std::string_view name) const {
    if (name == "id") return int{id_};
    if (name == "selected") return int{selected_};
    return generic_object::get_property(name);
}

generic_object* marker::find_child(std::string_view name) {
    return name == "pos" ? &position_ : generic_object::find_child(name);
}

}  // namespace quorin
