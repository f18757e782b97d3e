#pragma once

// The model store's database for tests that fill the store without reading it back: nothing is
// written.

#include "brimsdk/core/IModelDatabase.h"

namespace brimble::testing {

class NoModelDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

} // namespace brimble::testing
