#pragma once

#include <mutex>
#include <string>

namespace ardevo {

// A C library the executable loads the first time it calls one of its functions instead of at
// every start: the binary names no such library, and a small forwarder of each function it
// calls (on_demand_sqlite.cpp, on_demand_zip.cpp) looks the real one up here.
class OnDemandLibrary {
public:
    explicit OnDemandLibrary(const char* soname) : soname_(soname) {}

    // Whether the library is there, loading it at the first call. When it is not, Error() says
    // why and the forwarders of the functions that open something answer as on a failure.
    bool Loaded();
    const std::string& Error();

    // The library's function `name`. Called only once the library is loaded (a forwarder
    // reached without it, or a library without the function, is the broken installation the
    // dynamic loader would have refused at the start: the program says so and stops).
    template <typename Function>
    Function Need(const char* name) {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace ardevo

// In a forwarder's body: `real`, the function of the same name in `library`, looked up once.
#define ARDEVO_ON_DEMAND(library, name) \
    static const auto real = (library).Need<decltype(&name)>(#name)
