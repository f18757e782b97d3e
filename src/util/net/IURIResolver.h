#pragma once

#include <memory>

namespace brimble {

class URI;

// Maps a URI to the one it stands for (a alias, a mirror) before URIs are compared.
class IURIResolver {
public:
    virtual ~IURIResolver() = default;
    virtual std::shared_ptr<URI> resolve(const URI& uri) = 0;
};

} // namespace brimble
