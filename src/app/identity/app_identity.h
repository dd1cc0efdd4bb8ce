// The program's names, links and splash pictures, from the files of res/identity. Each text file is read at its first
// use, and never again, even when that failed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/app_identity.h"
#include "foundation/drawing/pixel_rect.h"

namespace mesaform {

class app_identity final : public quorin::app_identity {
public:
    // The track on which the splash shows its progress.
    static constexpr quorin::pixel_rect progress_line{10, 142, 494, 143};

    bool has_identity_folder() override;
    void make_splash(quorin::dib& picture) override;
    void make_splash_art(quorin::dib& picture) override;
    std::string text(quorin::identity_text which) override;
    std::string version_text() override;

    std::size_t link_count() override { return links().size(); }
    std::string link_name(std::size_t index) override { return links().at(index).first; }
    std::string link_url(std::size_t index) override { return links().at(index).second.value_or(""); }

private:
    // The lines of a file, each cut at its first tab.
    using table = std::vector<std::pair<std::string, std::optional<std::string>>>;

    static const table& read_once(std::optional<table>& cache, const char* file_name);
    const table& links() { return read_once(links_, "links.txt"); }

    std::optional<table> texts_;
    std::optional<table> links_;
};

}  // namespace mesaform
