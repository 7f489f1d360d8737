// Files built into the executable (language tables, the icon), looked up by type and id.
#pragma once

#include <cstddef>
#include <string_view>

struct EmbeddedResource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    explicit operator bool() const { return data != nullptr && size > 0; }
};

// The resource of a type ("INI", "ICO") and id, or an empty one when absent.
EmbeddedResource FindEmbeddedResource(std::string_view type, int id);
