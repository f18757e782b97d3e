#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brim {

// The typed lists that model fields hold (vectors of texts or of one model class).
class ModelVectors {
public:
    ModelVectors() = delete;

    static std::shared_ptr<rt::Array> strings() { return of("String"); }
    static std::shared_ptr<rt::Array> of(std::string typeName)
    {
        auto list = rt::Array::create();
        list->vectorKind = rt::Array::VectorKind::Object;
        list->vectorType = std::move(typeName);
        return list;
    }
    // The non-empty texts of a list, in order.
    static std::vector<std::string> texts(const std::shared_ptr<rt::Array>& list)
    {
        std::vector<std::string> out;
        if (!list)
            return out;
        for (const auto& item : list->items) {
            if (item.isString() && !item.asString().empty())
                out.push_back(item.asString());
        }
        return out;
    }
};

} // namespace brim
