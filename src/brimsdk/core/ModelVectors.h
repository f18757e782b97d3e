#pragma once

#include "brimsdk/core/Store.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brim {

// The typed lists that model fields hold (vectors of texts or of one model class), and the typed
// lists of the store's models of one class.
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
    // Every model of the class the store holds now, in the store's order.
    template<typename T> static std::vector<std::shared_ptr<T>> held()
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& model : Store::instance().getModelsOfType(T::staticClassInfo())) {
            if (auto typed = std::dynamic_pointer_cast<T>(model))
                out.push_back(typed);
        }
        return out;
    }
};

} // namespace brim
