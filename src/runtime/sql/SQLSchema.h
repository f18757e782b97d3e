#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

// What loadSchema describes: the tables (and views) of one database with their columns.
class SQLColumnSchema {
public:
    std::string name;
    std::string dataType;
    bool primaryKey {false};
    bool allowNull {true};
    bool autoIncrement {false};
    std::string defaultCollationType {"BINARY"};
};

class SQLTableSchema {
public:
    std::string database;
    std::string name;
    std::string sql;
    std::vector<SQLColumnSchema> columns;
};

class SQLSchemaResult {
public:
    std::vector<SQLTableSchema> tables;
    std::vector<SQLTableSchema> views;
};

} // namespace rt
