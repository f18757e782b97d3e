#pragma once

#include "brimsdk/core/BrimModel.h"

namespace brim {

// What the store asks of the model database: write a changed model (with what it refers to), and
// delete the rows of a removed one. Neither is awaited.
class IModelDatabase {
public:
    virtual ~IModelDatabase() = default;
    virtual void insertModel(const BrimModelPtr& model) = 0;
    virtual void removeModelRows(const BrimModelPtr& model) = 0;
};

} // namespace brim
