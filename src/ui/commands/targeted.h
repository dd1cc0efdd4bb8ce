// Functions that name what they work on by their parameters: `void on_filter_smooth(doc&)`.
//
// This folder knows none of those types. The folder that does tells the command table where to find the current one,
// and a function can be called whenever all of its targets exist.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace quorin {

// Where a command has several handlers, the one whose target comes first here takes it.
enum class route_level { pane, view, document, frame, application };

class command_targets {
public:
    // `find` returns the current target of its type, or null.
    template <class Target>
    void provide(route_level level, std::function<Target*()> find) {
        sources_[key<Target>()] = {level, [find = std::move(find)]() -> void* { return find(); }};
    }

    template <class Target>
    Target* find() const {
        return static_cast<Target*>(find(key<Target>()));
    }

    void* find(std::type_index type) const {
        const auto source = sources_.find(type);
        return source != sources_.end() && source->second.find ? source->second.find() : nullptr;
    }

    route_level level(std::type_index type) const {
        const auto source = sources_.find(type);
        return source != sources_.end() ? source->second.level : route_level::application;
    }

    // By way of a pointer, so that a declaration of the type is enough.
    template <class Target>
    static std::type_index key() {
        return typeid(std::remove_cv_t<Target>*);
    }

private:
    friend class target_scope;

    struct source {
        route_level level = route_level::document;
        std::function<void*()> find;
    };
    std::map<std::type_index, source> sources_;
};

// Makes one object the current target of its type for a while: the pane under a context menu, or a test's document.
class target_scope {
public:
    template <class Target>
    target_scope(command_targets& targets, Target& target)
        : find_(targets.sources_[command_targets::key<Target>()].find),
          previous_(std::exchange(find_, [&target]() -> void* { return &target; })) {}
    ~target_scope() { find_ = std::move(previous_); }
    target_scope(const target_scope&) = delete;
    target_scope& operator=(const target_scope&) = delete;

private:
    std::function<void*()>& find_;
    std::function<void*()> previous_;
};

// A function, a lambda or a member function whose parameters are references to targets.
template <class Result>
class targeted {
public:
    targeted() = default;

    template <class Function>
    requires requires(Function function) { std::function(function); }
    targeted(Function function) { bind(std::function(std::move(function))); }

    template <class Method, class Target>
    targeted(Method Target::*method) {
        bind(std::function<Result(Target&)>([method](Target& target) { return Result(std::invoke(method, target)); }));
    }

    explicit operator bool() const { return call_ != nullptr; }
    const std::vector<std::type_index>& target_types() const { return types_; }

    bool can_call(const command_targets& targets) const {
        return call_ && std::ranges::all_of(types_, [&](std::type_index type) { return targets.find(type); });
    }

    Result operator()(const command_targets& targets) const { return call_(targets); }

private:
    template <class Returned, class... Targets>
    void bind(std::function<Returned(Targets&...)> function) {
        types_ = {command_targets::key<Targets>()...};
        call_ = [function = std::move(function)]([[maybe_unused]] const command_targets& targets) {
            return static_cast<Result>(function(*targets.find<std::remove_cv_t<Targets>>()...));
        };
    }

    std::vector<std::type_index> types_;
    std::function<Result(const command_targets&)> call_;
};

}  // namespace quorin
