// What the program calls itself: its names, links, version text and splash pictures.
#pragma once

#include <cstddef>
#include <string>

namespace quorin {

class dib;

enum class identity_text {
    app_title_short = 0,
    app_title_long = 1,
    app_desc_short = 2,
    support_link = 3,
    reseller_note = 4,
    copyright = 5,
    trademark = 6,
};

class app_identity {
public:
    virtual ~app_identity() = default;

    virtual bool has_identity_folder() = 0;
    virtual void make_splash(dib& picture) = 0;
    virtual void make_splash_art(dib& picture) = 0;
    virtual std::string text(identity_text which) = 0;
    virtual std::string version_text() = 0;
    virtual bool no_reseller_note() { return text(identity_text::reseller_note).empty(); }

    // The web links of the Help menu. A name that begins with "-" stands for a separator.
    virtual std::size_t link_count() = 0;
    virtual std::string link_name(std::size_t index) = 0;
    virtual std::string link_url(std::size_t index) = 0;
};

}  // namespace quorin

namespace mesaform {

// The identity that start-up has made current. Until then it is a bare one that knows the program's name and no more.
quorin::app_identity& get_app_identity();

// The caller keeps the identity alive; null returns to the bare one.
void set_app_identity(quorin::app_identity* identity);

// The short name, as messages and titles use it.
std::string program_name();

}  // namespace mesaform
