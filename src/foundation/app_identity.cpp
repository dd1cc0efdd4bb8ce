/*
 * Holds a pointer to the identity in use and answers with a built-in one while that pointer is
 * null, so callers get a valid reference even before an identity has been set.
 */
#include "foundation/app_identity.h"

#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

using quorin::identity_text;

class bare_identity final : public quorin::app_identity {
public:
    bool has_identity_folder() override { return false; }
    void make_splash(quorin::dib&) override { throw quorin::function_not_supported(); }
    void make_splash_art(quorin::dib&) override { throw quorin::function_not_supported(); }

    std::string text(identity_text which) override {
        return which == identity_text::app_title_short || which == identity_text::app_title_long ? "Mesaform" : "";
    }
    std::string version_text() override { return text(identity_text::app_title_long); }

    std::size_t link_count() override { return 0; }
    // With a count of zero no index is in range, so both lookups throw.
    std::string link_name(std::size_t) override { throw quorin::range_error(); }
    std::string link_url(std::size_t) override { throw quorin::range_error(); }
};

quorin::app_identity* current_identity = nullptr;

}  // namespace

// As a function-local static, the fallback exists even for calls made while other static objects
// are being initialised.
quorin::app_identity& get_app_identity() {
    static bare_identity bare;
    return current_identity ? *current_identity : bare;
}

void set_app_identity(quorin::app_identity* identity) {
    current_identity = identity;
}

std::string program_name() {
    return get_app_identity().text(identity_text::app_title_short);
}

}  // namespace mesaform
