#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <string>
#include <vector>

namespace brim {

// Turns rows of the local model database back into models in the store. Every read goes through
// the database's statement queue.
class ModelDatabaseService {
public:
    ModelDatabaseService() = delete;

    // Rebuilds every model of every table but the excluded ones. Completes with null when every
    // row has been rebuilt (an empty database included); after a failure the store and the
    // database are purged and the future settles as the purge does.
    static brimble::FuturePtr<rt::Value> loadModelsFromDatabase(const std::vector<std::string>& exclusions = {});
    // Rebuilds one model from its row (column name to value), fetching the models it refers to,
    // looked up first in `fullModelData` (table name to rows). The value is the model; failures
    // are null or "INVALID_TYPE".
    static brimble::FuturePtr<rt::Value> modelFromSqlResponse(
        const rt::Value& data, const rt::Value& fullModelData = nullptr);
};

} // namespace brim
