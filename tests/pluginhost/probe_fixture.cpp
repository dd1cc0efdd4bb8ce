/*
 * Installs and registers the probe module and gives the host an object tree that begins at root,
 * so that a run can look up paths in the test's document. run_probe starts the filter by its
 * command number, and answer reads from the shared call record what was noted under a case's name.
 * The destructor takes the tree from the host before it unregisters the plug-ins.
 */
#include "probe_fixture.h"

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/allocator.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_manager.h"

namespace test {

probe_client::~probe_client() {
    // The client owns its settings block, so a copied client would free the same block twice.
    quorin::_free(settings_block);
}

void probe_client::open_documentation() {
    throw quorin::text_error("the plug-in does not have a documentation file");
}

quorin::generic_object* probe_root::find_child(std::string_view name) {
    if (name == "docs") return &docs_;
    throw quorin::invalid_argument();
}

quorin::property_value probe_root::get_property(std::string_view name) const {
    if (name == "count") return 7;
    if (name == "ratio") return 0.25;
    throw quorin::unfindable_object();
}

quorin::generic_object* probe_root::docs::find_child(std::string_view name) {
    if (name == "current") return &current_;
    throw quorin::invalid_argument();
}

probe_fixture::probe_fixture() {
    install_module("probe.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    // Comes after registration, so that notes made while registering are not mixed with those of a
    // run.
    plugin_calls_reset();
    mesaform::host().object_root = &root;
    ::setenv("PROBE_FOLDER", folder.path().c_str(), 1);

    // Four by two: the third pixel of the top row is red and its neighbours are not.
    QImage picture(4, 2, QImage::Format_RGB888);
    picture.fill(QColor(0, 0, 255));
    picture.setPixelColor(1, 0, QColor(0, 255, 0));
    picture.setPixelColor(2, 0, QColor(255, 0, 0));
    EXPECT_TRUE(picture.save(QString::fromStdString(folder.path("probe.png"))));
}

probe_fixture::~probe_fixture() {
    // root is a member and dies after this body, so the host must not keep its address.
    mesaform::host().object_root = nullptr;
    mesaform::unregister_plugins();
}

void probe_fixture::run_probe() {
    constexpr int32_t probe_command = 20000;
    mesaform::run_plugin_command(document, probe_command);
}

double probe_fixture::answer(const std::string& name) {
    return plugin_calls_value("probe", name.c_str());
}

}  // namespace test
