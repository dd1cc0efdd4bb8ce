// The pages of the documentation that ship: every link inside them leads to a page and a mark that exist, and every
// page can be reached from the contents. That each dialog's own page and mark exist, the dialog kit checks whenever a
// test runs the dialog.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/files/folders.h"
#include "ui/dialogs/help_window.h"

namespace mesaform {
namespace {

namespace fs = std::filesystem;

struct page {
    std::string text;
    std::set<std::string> marks;  // the names and ids that a link may end in after '#'
};

std::map<std::string, page> read_pages(const fs::path& docs) {
    std::map<std::string, page> pages;
    static const std::regex mark(R"re(\b(?:name|id)="([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(docs)) {
        if (entry.path().extension() != ".htm") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        page& read = pages[entry.path().lexically_relative(docs).generic_string()];
        read.text = text.str();
        for (std::sregex_iterator it(read.text.begin(), read.text.end(), mark), end; it != end; ++it)
            read.marks.insert((*it)[1]);
    }
    return pages;
}

// The pages that a page links to, by their names under docs/; a link that leads nowhere is a failure.
std::set<std::string> linked_pages(const std::string& name, const std::map<std::string, page>& pages,
                                   const fs::path& docs) {
    static const std::regex link(R"re(\b(href|src)="([^"]*)")re");
    std::set<std::string> linked;
    const std::string& text = pages.at(name).text;
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[2];
        if (std::regex_search(target, std::regex("^[a-z]+:"))) continue;  // a web address
        const auto hash = target.find('#');
        const std::string file = target.substr(0, hash);
        const std::string mark = hash == target.npos ? "" : target.substr(hash + 1);
        const std::string resolved =
            file.empty() ? name : (fs::path(name).parent_path() / file).lexically_normal().generic_string();
        if ((*it)[1] == "src") {
            EXPECT_TRUE(fs::is_regular_file(docs / resolved)) << name << " shows the missing picture " << target;
            continue;
        }
        const auto found = pages.find(resolved);
        if (found == pages.end()) {
            ADD_FAILURE() << name << " links to the missing page " << target;
            continue;
        }
        EXPECT_TRUE(mark.empty() || found->second.marks.contains(mark))
            << name << " links to " << target << ", whose page has no such mark";
        linked.insert(resolved);
    }
    return linked;
}

TEST(help_pages, every_link_leads_somewhere_and_every_page_is_in_the_contents) {
    const fs::path docs = quorin::help_file("index.htm").native();
    const auto pages = read_pages(docs.parent_path());
    ASSERT_TRUE(pages.contains("index.htm"));

    std::map<std::string, std::set<std::string>> links;
    for (const auto& [name, text] : pages) links[name] = linked_pages(name, pages, docs.parent_path());

    std::set<std::string> reached = {"index.htm"};
    std::vector<std::string> to_follow = {"index.htm"};
    while (!to_follow.empty()) {
        const std::string from = to_follow.back();
        to_follow.pop_back();
        for (const std::string& to : links[from])
            if (reached.insert(to).second) to_follow.push_back(to);
    }
    for (const auto& [name, text] : pages) EXPECT_TRUE(reached.contains(name)) << name << " cannot be reached";
}

// The program runs on X through Qt: a page that names a call of another system tells the user of nothing that is here.
TEST(help_pages, name_no_call_of_another_system) {
    const fs::path docs = quorin::help_file("index.htm").native();
    for (const auto& [name, read] : read_pages(docs.parent_path())) {
        for (const char* call : {"wglCreateContext", "wglMakeCurrent", "ChoosePixelFormat", "SetPixelFormat",
                                 "GetLastError", "RegOpenKey", "HWND"}) {
            EXPECT_EQ(read.text.find(call), std::string::npos) << name << " names " << call;
        }
    }
}

// Every text that the program shows when OpenGL fails is named on the troubleshooting page, so a user who searches
// for it finds what to do.
TEST(help_pages, troubleshooting_names_every_opengl_error) {
    const fs::path docs = quorin::help_file("index.htm").native();
    std::string text = read_pages(docs.parent_path()).at("howdoi.htm").text;
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    for (const char* error :
         {"QOpenGLContext::create failed", "QOffscreenSurface::create failed", "QOpenGLContext::makeCurrent failed",
          "OpenGL framebuffers unavailable", "OpenGL framebuffer incomplete"}) {
        EXPECT_THAT(text, testing::HasSubstr("<li>\"" + std::string(error) + "\": "))
            << "names no advice for " << error;
    }
}

}  // namespace
}  // namespace mesaform
