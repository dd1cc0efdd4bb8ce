// Notifications to listeners, and objects found by path.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"
#include "foundation/objects/pointer_list.h"

namespace quorin {
namespace {

enum class test_event { first = 1, second = 2, tenth = 10 };

struct named_listener : listener {
    named_listener(char name, std::string& calls) : name(name), calls(calls) {}

    void on_notify(int code, void* param) override {
        // Code and parameter are added up, so "b12" stands for listener b called with code 10 and
        // parameter 2.
        calls += name + std::to_string(code + param_as_number(param));
        if (reaction) reaction();
    }

    char name;
    std::string& calls;
    // Runs after the call is logged and lets a test change the list of listeners in the middle of
    // a notification.
    std::function<void()> reaction;
};

struct notification : testing::Test {
    // Declared before the listeners because they keep a reference to it.
    std::string calls;
    named_listener a{'a', calls}, b{'b', calls}, c{'c', calls};
    notifier source;
};

TEST_F(notification, reaches_each_listener_once_in_order) {
    for (listener* watcher : {&b, &a, &b}) source.add_listener(watcher);
    source.remove_listener(&c);
    source.notify(test_event::tenth, number_as_param(2));
    source.remove_all_listeners();
    source.notify(test_event::first);
    // b was added twice but is called once, in its first place. Removing c, which was not added,
    // changes nothing, and the event after remove_all_listeners reaches nobody.
    EXPECT_EQ(calls, "b12a12");
}

TEST_F(notification, follows_changes_made_on_the_way) {
    source.add_listener(&a);
    source.add_listener(&b);
    // During the first event a leaves and c joins. b moves up into the place of a and is passed
    // over, so the first event reaches a and c, and the second b and c.
    a.reaction = [&] {
        source.remove_listener(&a);
        source.add_listener(&c);
    };
    source.notify(test_event::first);
    source.notify(test_event::second);
    EXPECT_EQ(calls, "a1c1b2c2");
}

TEST_F(notification, listeners_stay_with_their_object) {
    source.add_listener(&a);
    // Neither copying nor assigning takes listeners along: copy starts with none, and source still
    // has a after the assignment.
    notifier copy = source;
    copy.add_listener(&b);
    source = copy;
    copy.notify(test_event::first);
    source.notify(test_event::second);
    EXPECT_EQ(calls, "b1a2");
}

struct chain_link : generic_object {
    property_value get_property(std::string_view name) const override {
        if (name == "depth") return depth;
        if (name == "half") return depth / 2.0;
        if (name == "kind") return "link";
        return generic_object::get_property(name);
    }

    generic_object* find_child(std::string_view name) override {
        // At the end of the chain next is null, which counts as not found; "next/next/next/depth"
        // relies on this.
        return name == "next" ? next : generic_object::find_child(name);
    }

    int depth = 0;
    chain_link* next = nullptr;
};

TEST(generic_object, resolves_paths) {
    chain_link root, middle, last;
    root.next = &middle;
    middle.next = &last;
    last.depth = 5;

    EXPECT_EQ(root.find_by_path("next/next"), &last);
    EXPECT_EQ(root.get_int_at("next/next/depth"), 5);
    EXPECT_EQ(root.get_float_at("next/next/half"), 2.5);
    EXPECT_STREQ(std::get<const char*>(root.get_property_at("kind")), "link");

    // An empty name at either end, a name in the wrong case and a step past the last link all fail
    // alike.
    for (const char* path : {"", "next/", "Next/depth", "/depth", "next/next/next/depth"}) {
        EXPECT_THROW(root.get_property_at(path), unfindable_object) << path;
    }
    EXPECT_THROW(root.get_int_at("kind"), invalid_argument);
    EXPECT_THROW(root.find_by_path({}), null_pointer_argument);
}

struct weighed_node : CPointerListObject {
    weighed_node(std::size_t weight, std::string& events) : weight(weight), events(events) {}
    ~weighed_node() override { events += "~" + std::to_string(weight); }
    std::size_t size() const override { return weight; }

    std::size_t weight;
    std::string& events;
};

TEST(pointer_list, relinks_and_deletes) {
    std::string events;
    {
        CPointerList list;
        // The list owns the node, so the pointer returned is good only until that node is removed.
        const auto add = [&](int weight) { return list.append(std::make_unique<weighed_node>(weight, events)); };
        auto *first = add(1), *second = add(2), *third = add(3), *fourth = add(4);
        list.remove(second);
        list.remove(fourth);
        EXPECT_EQ(first->next(), third);
        EXPECT_EQ(third->previous(), first);
        EXPECT_EQ(list.tail(), third);
        EXPECT_EQ(list.count(), 2u);
    }
    // remove deletes at once, here a middle node and the tail. The list's end then deletes the
    // rest from head to tail.
    EXPECT_EQ(events, "~2~4~1~3");
}

TEST(pointer_list, a_budget_drops_the_oldest) {
    struct cache : CFinitePointerList {
        using CFinitePointerList::CFinitePointerList;
        // Runs while the node still exists, as " forget~41" shows. The cast holds because only
        // weighed_node objects are appended here.
        void on_remove(CPointerListObject* node) override { static_cast<weighed_node*>(node)->events += " forget"; }
    };
    std::string events;
    cache list(100);
    // 41 + 40 = 81 fits. 60 more would make 141, so 41 is dropped, and the remaining 100 may equal
    // the capacity.
    for (int weight : {41, 40, 60}) list.append(std::make_unique<weighed_node>(weight, events));
    EXPECT_EQ(events, " forget~41");
    EXPECT_EQ(list.total(), 100u);

    // A node larger than the whole budget pushes out the others but is kept itself, until the
    // capacity becomes 0.
    list.append(std::make_unique<weighed_node>(150, events));
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.total(), 150u);

    list.set_capacity(0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
}

}  // namespace
}  // namespace quorin
