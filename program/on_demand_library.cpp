/*
 * Loads a C library the first time it is needed and keeps the outcome: threads that arrive
 * together wait for one attempt, and a failed load is not tried again.
 */
#include "program/on_demand_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace ardevo {

bool OnDemandLibrary::Loaded() {
    std::call_once(once_, [this] {
        // RTLD_NOW makes a library with unresolved functions fail here rather than in a later
        // call; RTLD_LOCAL keeps its names out of the lookups of other libraries.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : std::string(soname_) + ": cannot be loaded";
        }
    });
    return handle_ != nullptr;
}

const std::string& OnDemandLibrary::Error() {
    // Tries the load first, so the answer holds even when nobody has asked before; it is empty
    // when the library loaded.
    Loaded();
    return error_;
}

void* OnDemandLibrary::Symbol(const char* name) {
    if (!Loaded()) {
        std::fprintf(stderr, "ardevo: %s\n", error_.c_str());
        std::abort();
    }
    void* symbol = dlsym(handle_, name);
    if (!symbol) {
        std::fprintf(stderr, "ardevo: %s has no function %s\n", soname_, name);
        std::abort();
    }
    return symbol;
}

}  // namespace ardevo
