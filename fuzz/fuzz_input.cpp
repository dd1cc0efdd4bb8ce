#include "fuzz_input.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "foundation/errors/message_box.h"
#include "support/scratch_folder.h"

namespace fuzz {
namespace {

std::unique_ptr<test::private_home> home;
std::unique_ptr<test::scratch_folder> inputs;
// Never destroyed: libFuzzer ends the process with exit(), and by then Qt's own globals may be gone.
QApplication* application = nullptr;

}  // namespace

void start(int* argc, char*** argv, application_kind kind, const seed_writer& seeds) {
    home = std::make_unique<test::private_home>();
    inputs = std::make_unique<test::scratch_folder>();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (kind == application_kind::widgets) application = new QApplication(*argc, *argv);
    std::setlocale(LC_NUMERIC, "C");
    quorin::set_message_presenter([](const quorin::message&) { return quorin::answer::cancel; });

    // A target without seeds of its own ends too: it would otherwise fuzz from nothing, without end.
    if (const char* folder = std::getenv("MESAFORM_FUZZ_SEEDS")) {
        std::filesystem::create_directories(folder);
        if (seeds) seeds(folder);
        std::_Exit(0);
    }
}

std::string input_file(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string path = inputs->path(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void copy_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (;;) {
        std::error_code error;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
        if (!error) return;
        if (error != std::errc::interrupted)
            throw std::filesystem::filesystem_error("cannot copy the input", from, to, error);
    }
}

}  // namespace fuzz
