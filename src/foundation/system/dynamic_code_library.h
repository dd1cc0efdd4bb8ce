// A module that is loaded while the program runs, such as a plug-in. Its symbols stay private to it.
#pragma once

#include <memory>

namespace quorin {

class pathspec;

class dynamic_code_library {
public:
    // Takes the place of the module loaded before. Throws text_error, and then keeps that one.
    void load(const pathspec& path);
    void unload() { module_.reset(); }
    bool is_loaded() const { return module_ != nullptr; }

    // Throws library_not_loaded or function_not_found.
    void* get_function(const char* name) const;

    template <class Signature>
    Signature* get_function(const char* name) const {
        return reinterpret_cast<Signature*>(get_function(name));
    }

private:
    struct closer {
        void operator()(void* module) const;
    };

    std::unique_ptr<void, closer> module_;
};

}  // namespace quorin
