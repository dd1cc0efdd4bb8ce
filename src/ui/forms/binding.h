// Where a field's value lives.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace quorin {

template <class T>
concept number_like = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// A variable, or a pair of functions: {[&] { return !horizontal; }, [&](bool on) { horizontal = !on; }}.
template <class T>
struct binding {
    template <class Variable>
    requires std::same_as<Variable, T> ||(number_like<Variable>&& number_like<T>)binding(Variable& variable)
        : get([&variable] { return static_cast<T>(variable); }),
          set([&variable](const T& value) { variable = static_cast<Variable>(value); }) {}

    binding(std::function<T()> getter, std::function<void(const T&)> setter)
        : get(std::move(getter)), set(std::move(setter)) {}

    // Stores the value and returns what takes that back.
    std::function<void()> replace(const T& value) const {
        std::function<void()> undo = [set = set, old = get()] { set(old); };
        set(value);
        return undo;
    }

    std::function<T()> get;
    std::function<void(const T&)> set;
};

}  // namespace quorin
