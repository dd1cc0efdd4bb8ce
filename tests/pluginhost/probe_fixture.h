// probe.mtf installed in the user's plugins folder and run from its Filter command, as the program runs it; and the
// plug-in and object tree that tests of the binding hand to the entries directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/objects/generic_object.h"
#include "foundation/plugin/plugin_api.h"
#include "pluginhost/services/host_binding.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"

namespace test {

// A plug-in as the entries see it, which notes what it was asked.
class probe_client : public mesaform::host_client {
public:
    int support_urls_opened = 0;

    explicit probe_client(MSF_PLUGIN_KIND plugin_kind = MSF_KIND_FILTER) { kind = plugin_kind; }
    ~probe_client();
    probe_client(const probe_client&) = delete;
    probe_client& operator=(const probe_client&) = delete;

    void open_support_url() override { ++support_urls_opened; }
    void open_documentation() override;  // it has none, and says so
};

// Where absolute paths start: "docs/current" is the document, with two numbers beside it.
class probe_root : public quorin::generic_object {
public:
    explicit probe_root(quorin::generic_object& document) : docs_(document) {}
    generic_object* find_child(std::string_view name) override;
    quorin::property_value get_property(std::string_view name) const override;

private:
    class docs : public generic_object {
    public:
        explicit docs(generic_object& current) : current_(current) {}
        generic_object* find_child(std::string_view name) override;

    private:
        generic_object& current_;
    };
    docs docs_;
};

class probe_fixture : public view_fixture {
public:
    // What the probe noted for a case; NaN when it never got there.
    static double answer(const std::string& name);

protected:
    probe_root root{document};

    // Installs and registers the probe; its filter is the first plug-in.
    probe_fixture();
    ~probe_fixture() override;

    void run_probe();

    scratch_folder folder;  // the probe's pictures go here
};

}  // namespace test
