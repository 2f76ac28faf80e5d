/*
 * Logs the warning for a second live published object, with a readable type name where the C++ ABI
 * header exists.
 */
#include "engine/core/Published.hpp"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace engine::published_detail {

namespace {

std::string ReadableName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter; the return below copies
    // the text before it is released.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status == 0 && name != nullptr) return name.get();
#endif
    return type.name();
}

}  // namespace

void WarnSecondLive(const std::type_info& type) {
    Log::Warning("a second live " + ReadableName(type) +
                 " publishes while the first lives; it is the Instance until it goes");
}

}  // namespace engine::published_detail
