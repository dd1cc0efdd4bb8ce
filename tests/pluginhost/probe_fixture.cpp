#include "probe_fixture.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <type_traits>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/allocator.h"
#include "plugin_calls.h"

namespace test {

probe_client::~probe_client() {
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
    mesaform::host().object_root = nullptr;
    if (module.is_loaded())
        module.get_function<std::remove_pointer_t<MSF_PIDLL_SHUTDOWN_FN>>(MSF_EXPORT_PIDLL_SHUTDOWN)();
}

int32_t probe_fixture::load(const std::string& relative_path) {
    module.load(quorin::pathspec(std::string(MESAFORM_TEST_PLUGINS) + "/" + relative_path));
    client.module = &module;
    mesaform::bind_host_table_base(&module);
    int32_t count = -1;
    const MSF_ERRCODE code = module.get_function<std::remove_pointer_t<MSF_PIDLL_INIT_FN>>(MSF_EXPORT_PIDLL_INIT)(
        &mesaform::host_table(), &count);
    EXPECT_EQ(code, MSF_OK);
    MSF_REGISTRATION record{MSF_REGISTRATION_SIZE, 1, -1, -1, -1};
    EXPECT_EQ(module.get_function<std::remove_pointer_t<MSF_REGISTER_FN>>(MSF_EXPORT_REGISTER)(1, &record), MSF_OK);
    return count;
}

MSF_ERRCODE probe_fixture::run(quorin::progress_reporter* progress) {
    mesaform::clear_plugin_error_text();
    mesaform::host_call_scope scope(&document, progress, client);
    const MSF_ERRCODE code = module.get_function<std::remove_pointer_t<MSF_RUN_FN>>(MSF_EXPORT_RUN)(1);
    scope.rethrow_kept();
    return code;
}

double probe_fixture::answer(const std::string& name) {
    return plugin_calls_value("probe", name.c_str());
}

}  // namespace test
