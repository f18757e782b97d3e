/*
 * Runs SQLite on one background thread and turns results and errors into plain data. Jobs given to
 * Worker::submit run in submission order; they are where Database and Statement are meant to be
 * used, since neither of the two locks anything. Statement::execute compiles on demand, binds the
 * parameters, steps through the rows and converts the cells by the declared type of their column.
 * A statement keeps its database alive through a shared_ptr, while the database lists its
 * statements by raw pointer, so that close() can finalize them before it lets go of the file.
 * Failures travel in the return value.
 */
#include "runtime/sql/SqlWorker.h"

#include "runtime/loop/IoChannel.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

namespace rt::sql {

namespace {

// The first two go into Failure::errorID; the detail numbers go into Failure::detailID, where -1
// means that no closer cause was recognised.
constexpr int SQL_ERROR_ID = 3115;
constexpr int OPEN_ERROR_ID = 3125;
constexpr int MISSING_COLUMN_DETAIL = 2409;
constexpr int DISK_FULL_DETAIL = 2410;

// The disk, a quota or the size limit of the process left no room for what had to be written:
// nothing is wrong with the file itself.
bool outOfRoom(sqlite3* db, int rc)
{
    if (rc == SQLITE_FULL)
        return true;
    // The system's error is the last one the database met: it speaks only for a failed access.
    if (rc != SQLITE_IOERR && rc != SQLITE_CANTOPEN)
        return false;
    // Without a handle there is no system error to ask for, and 0 matches none of the three codes
    // below.
    const int error = db ? sqlite3_system_errno(db) : 0;
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Fills the detail only while it is unset, so a missing column found by mapDetail is kept.
void markOutOfRoom(Failure& f, sqlite3* db, int rc)
{
    if (f.detailID < 0 && outOfRoom(db, rc))
        f.detailID = DISK_FULL_DETAIL;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    // std::toupper is undefined for negative values, which a plain char holding a non-ASCII byte
    // can have, hence the cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// What the declared type of a column asks the value to come back as. The rules follow
// SQLite's own affinity rules, with BOOLEAN recognised ahead of them.
enum class Kind { ByStorage, Boolean, Integer, Real, Text, Blob };

// The order of the tests decides when a declaration matches several. "FLOATING POINT" contains
// both "INT" and "FLOA" and is Integer, because "INT" is tested first; typedCell still returns a
// stored 1.5 from such a column as a double. A column without a declared type, such as the
// expression count(*), is ByStorage.
Kind kindOf(const char* declared)
{
    if (!declared || !*declared)
        return Kind::ByStorage;
    std::string d = upper(declared);
    if (d.find("BOOL") != std::string::npos)
        return Kind::Boolean;
    if (d.find("INT") != std::string::npos)
        return Kind::Integer;
    if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos
        || d.find("TEXT") != std::string::npos)
        return Kind::Text;
    if (d.find("BLOB") != std::string::npos)
        return Kind::Blob;
    if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos
        || d.find("DOUB") != std::string::npos || d.find("NUM") != std::string::npos
        || d.find("DEC") != std::string::npos)
        return Kind::Real;
    return Kind::ByStorage;
}

std::string columnText(sqlite3_stmt* stmt, int i)
{
    // The text is fetched before its length: fetching may convert the value, and the byte count
    // then describes the converted text. Building the string by length keeps zero bytes inside it.
    const unsigned char* t = sqlite3_column_text(stmt, i);
    int n = sqlite3_column_bytes(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)) : std::string();
}

Cell byStorage(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return columnText(stmt, i);
    case SQLITE_BLOB: {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
        int n = sqlite3_column_bytes(stmt, i);
        Blob b;
        // SQLite gives a null pointer for a blob of length zero. The cell is then an empty Blob,
        // still distinct from the monostate of NULL.
        if (p && n > 0)
            b.bytes.assign(p, p + n);
        return b;
    }
    default:
        return std::monostate {};
    }
}

// Applies the column's kind where the stored value fits it and otherwise falls back to the stored
// form, since SQLite does not force values into the declared type. A BOOLEAN column holding 2
// gives true, a DECIMAL column holding 5 gives the double 5.0, and an INTEGER column holding the
// text 'abc' gives that text.
Cell typedCell(sqlite3_stmt* stmt, int i, Kind kind)
{
    // Read before the value is fetched: once a column call has converted the value, SQLite leaves
    // its reported type undefined.
    int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return std::monostate {};
    bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (kind) {
    case Kind::Boolean:
        if (numeric)
            return sqlite3_column_double(stmt, i) != 0;
        return byStorage(stmt, i);
    case Kind::Integer:
    case Kind::Real:
        if (storage == SQLITE_INTEGER && kind == Kind::Integer)
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        if (numeric)
            return sqlite3_column_double(stmt, i);
        return byStorage(stmt, i);
    case Kind::Text:
        if (storage == SQLITE_BLOB)
            return byStorage(stmt, i);
        return columnText(stmt, i);
    case Kind::Blob:
    case Kind::ByStorage:
        break;
    }
    return byStorage(stmt, i);
}

int bindOne(sqlite3_stmt* stmt, int index, const Cell& value)
{
    struct Binder {
        sqlite3_stmt* s;
        int i;
        int operator()(std::monostate) const { return sqlite3_bind_null(s, i); }
        int operator()(bool b) const { return sqlite3_bind_int(s, i, b ? 1 : 0); }
        int operator()(std::int64_t n) const { return sqlite3_bind_int64(s, i, n); }
        int operator()(double d) const
        {
            // SQL has no NaN, so it is bound as NULL.
            if (std::isnan(d))
                return sqlite3_bind_null(s, i);
            return sqlite3_bind_double(s, i, d);
        }
        // Texts and blobs are lent, not copied: the cells outlive the run, and every run ends by
        // clearing its bindings.
        int operator()(const std::string& t) const
        {
            return sqlite3_bind_text64(s, i, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        int operator()(const Blob& b) const
        {
            // An empty vector may have a null data pointer, which SQLite would bind as NULL. A
            // non-null pointer with length zero binds an empty blob instead.
            return sqlite3_bind_blob64(
                s, i, b.bytes.empty() ? "" : static_cast<const void*>(b.bytes.data()), b.bytes.size(), SQLITE_STATIC);
        }
    };
    return std::visit(Binder {stmt, index}, value);
}

// Index of a parameter as the statement's parameters name it: ":name", "@name" and "$name"
// by name, a plain number as a zero-based position. Names the text lacks are skipped, so a
// parameter map shared between texts binds what each text uses.
int parameterIndex(sqlite3_stmt* stmt, const std::string& name)
{
    if (name.empty())
        return 0;
    if (name[0] == ':' || name[0] == '@' || name[0] == '$')
        return sqlite3_bind_parameter_index(stmt, name.c_str());
    // std::stoi throws on text without digits and on overflow; the digit test and the limit of six
    // characters rule out both.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) || name.size() > 6)
        return 0;
    // SQLite counts parameters from one, so "0" becomes 1. In a statement with two parameters, "2"
    // becomes 3, which is past the end and gives 0, the value that Statement::execute skips.
    int position = std::stoi(name) + 1;
    return position <= sqlite3_bind_parameter_count(stmt) ? position : 0;
}

// "table T has no column named C": the one error the model database repairs by itself.
void mapDetail(Failure& f)
{
    static constexpr std::string_view prefix = "table ";
    static constexpr std::string_view middle = " has no column named ";
    std::string_view d = f.details;
    if (d.substr(0, prefix.size()) != prefix)
        return;
    auto at = d.find(middle);
    if (at == std::string_view::npos || at <= prefix.size())
        return;
    // For "table notes has no column named due" the prefix is 6 long and the middle is found at
    // 11, so the table is the 5 characters from 6, "notes", and the column is what follows the
    // middle, "due".
    std::string_view table = d.substr(prefix.size(), at - prefix.size());
    std::string_view column = d.substr(at + middle.size());
    if (column.empty())
        return;
    f.detailID = MISSING_COLUMN_DETAIL;
    f.detailArguments = {std::string(table), std::string(column)};
}

} // namespace

Failure notOpenFailure(std::string operation)
{
    return {
        3104, "Error #3104: A SQLConnection must be open to perform this operation.", "", std::move(operation), -1, {}};
}

// The message comes from the connection's last error, so call this straight after the failing
// call, before another call on the same handle replaces it. Without a handle the text is the
// general one for rc.
Failure failureFromDatabase(sqlite3* db, int rc, std::string operation)
{
    Failure f;
    f.errorID = SQL_ERROR_ID;
    f.message = "Error #3115: SQL Error.";
    f.details = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    f.operation = std::move(operation);
    mapDetail(f);
    markOutOfRoom(f, db, rc);
    return f;
}

Database::~Database()
{
    close();
}

// Success is a default Failure, with errorID 0. A database that is already open is closed first,
// together with its statements, so a failed open leaves it closed. Modes other than "read" and
// "update" also create a missing file.
Failure Database::open(const std::string& path, const std::string& mode, int pageSize, bool autoCompact)
{
    close();
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == "read")
        flags |= SQLITE_OPEN_READONLY;
    else if (mode == "update")
        flags |= SQLITE_OPEN_READWRITE;
    else
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (path.empty())
        flags |= SQLITE_OPEN_MEMORY | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Failure f;
        f.errorID = OPEN_ERROR_ID;
        f.message = "Error #3125: Unable to open the database file.";
        // SQLite usually hands back a handle even when the open fails. It holds the message, so
        // that is copied first, and it still has to be closed.
        f.details = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        f.operation = "open";
        markOutOfRoom(f, db, rc);
        sqlite3_close_v2(db);
        return f;
    }
    // outOfRoom compares with the plain SQLITE_IOERR and SQLITE_CANTOPEN; an extended code such as
    // SQLITE_IOERR_WRITE would not match them.
    sqlite3_extended_result_codes(db, 0);
    _db = db;
    // A page size has to be a power of two from 512 to 65536, otherwise it is passed over: 4096 &
    // 4095 is 0 and is accepted, while 1000 & 999 is 992 and is not.
    if (mode != "read") {
        // Both settings only take effect on a database that has no table yet, which is when
        // they matter; an existing file keeps the layout it was made with.
        if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0)
            sqlite3_exec(db, ("PRAGMA page_size=" + std::to_string(pageSize)).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(
            db, autoCompact ? "PRAGMA auto_vacuum=FULL" : "PRAGMA auto_vacuum=NONE", nullptr, nullptr, nullptr);
    }
    // Touch the schema so that a file that is not a database fails the open, not the first statement.
    char* err = nullptr;
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        Failure f;
        f.errorID = OPEN_ERROR_ID;
        f.message = "Error #3125: Unable to open the database file.";
        // The message and the system error are read from the handle before close() gives it up.
        f.details = sqlite3_errmsg(db);
        f.operation = "open";
        markOutOfRoom(f, db, rc);
        close();
        return f;
    }
    return {};
}

// Each finalize() takes its statement out of _statements, which is what ends the loop. Calling
// this on a closed database does nothing.
void Database::close()
{
    // A closed connection is closed: its file can be moved, replaced or opened afresh at once.
    while (!_statements.empty())
        _statements.back()->finalize();
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

// sqlite3_exec runs the statements of the text one after another and stops at the first that
// fails. With no row callback, the outcome carries neither rows nor counts.
ExecOutcome Database::execute(const std::string& text)
{
    ExecOutcome out;
    if (!_db) {
        out.ok = false;
        out.failure = notOpenFailure("execute");
        return out;
    }
    char* err = nullptr;
    int rc = sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &err);
    // This copy of the message is freed unread, because failureFromDatabase takes the text from
    // the connection.
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        out.ok = false;
        out.failure = failureFromDatabase(_db, rc, "execute");
    }
    return out;
}

// An empty database name stands for "main", and an empty name selects all tables and views outside
// SQLite's own. A name that matches nothing still succeeds, with both lists empty.
SchemaOutcome Database::loadSchema(const std::string& database, const std::string& name)
{
    SchemaOutcome out;
    if (!_db) {
        out.ok = false;
        out.failure = notOpenFailure("schema");
        return out;
    }
    std::string db = database.empty() ? "main" : database;
    // The schema name cannot be a parameter; only names SQLite reports as attached are used.
    bool known = false;
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(_db, "PRAGMA database_list", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                if (columnText(s, 1) == db)
                    known = true;
        }
        sqlite3_finalize(s);
    }
    if (!known) {
        out.ok = false;
        out.failure = {SQL_ERROR_ID, "Error #3115: SQL Error.", "unknown database " + db, "schema", -1, {}};
        return out;
    }
    std::string quoted = "\"" + db + "\"";
    sqlite3_stmt* s = nullptr;
    std::string query = "SELECT type, name, sql FROM " + quoted
        + ".sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' ORDER BY rowid";
    int rc = sqlite3_prepare_v2(_db, query.c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        out.ok = false;
        out.failure = failureFromDatabase(_db, rc, "schema");
        return out;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        TableSchema t;
        t.database = db;
        std::string type = columnText(s, 0);
        t.name = columnText(s, 1);
        t.sql = columnText(s, 2);
        if (!name.empty() && t.name != name)
            continue;
        (type == "view" ? out.views : out.tables).push_back(std::move(t));
    }
    sqlite3_finalize(s);
    auto columnsOf = [&](TableSchema& t) {
        sqlite3_stmt* c = nullptr;
        if (sqlite3_prepare_v2(
                _db, ("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, ?2)"), -1, &c, nullptr)
            != SQLITE_OK)
            return;
        sqlite3_bind_text(c, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(c, 2, db.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(c) == SQLITE_ROW) {
            ColumnSchema col;
            col.name = columnText(c, 0);
            col.dataType = columnText(c, 1);
            col.allowNull = sqlite3_column_int(c, 2) == 0;
            // pk is the column's one-based place in the primary key and 0 outside it, so the
            // second column of a composite key, with 2, counts as well.
            col.primaryKey = sqlite3_column_int(c, 3) != 0;
            col.autoIncrement = col.primaryKey && upper(t.sql).find("AUTOINCREMENT") != std::string::npos;
            t.columns.push_back(std::move(col));
        }
        sqlite3_finalize(c);
    };
    for (auto& t : out.tables)
        columnsOf(t);
    for (auto& t : out.views)
        columnsOf(t);
    return out;
}

Statement::~Statement()
{
    finalize();
}

// Brings the statement back to its state before the first execution; a second call changes
// nothing. The entry in the database's list is erased while _db is still held, because the reset
// may drop the last reference and destroy the database.
void Statement::finalize()
{
    if (_stmt)
        sqlite3_finalize(_stmt);
    _stmt = nullptr;
    if (_db)
        std::erase(_db->_statements, this);
    _db.reset();
    _text.clear();
    _positions.clear();
}

// Keeps the last name and index of each slot, including index 0 for a name the text lacks. With
// ":id" in slot 0, the first run looks it up and later runs just compare the name; another name in
// that slot replaces it. The indexes belong to one compiled statement, which is why finalize()
// clears them.
int Statement::positionOf(std::size_t slot, const std::string& name)
{
    // A statement run again and again is usually given the same names in the same order.
    if (slot < _positions.size() && _positions[slot].first == name)
        return _positions[slot].second;
    int index = parameterIndex(_stmt, name);
    if (slot >= _positions.size())
        _positions.resize(slot + 1);
    _positions[slot] = {name, index};
    return index;
}

ExecOutcome Statement::execute(
    const std::shared_ptr<Database>& db, const std::string& text, const Parameters& parameters)
{
    ExecOutcome out;
    if (!db || !db->isOpen()) {
        out.ok = false;
        out.failure = notOpenFailure("execute");
        return out;
    }
    // If the same database was closed and reopened since the last run, its close() has already
    // finalized this statement, so _stmt is null and the text is compiled afresh.
    if (_stmt && (db != _db || text != _text))
        finalize();
    if (!_stmt) {
        int rc = sqlite3_prepare_v2(db->handle(), text.c_str(), static_cast<int>(text.size()), &_stmt, nullptr);
        // Text that holds no statement, such as a lone comment, gives SQLITE_OK with a null
        // statement and is reported as a failure too.
        if (rc != SQLITE_OK || !_stmt) {
            out.ok = false;
            out.failure = failureFromDatabase(db->handle(), rc, "execute");
            if (_stmt)
                sqlite3_finalize(_stmt);
            _stmt = nullptr;
            return out;
        }
        // Registered only after a successful compile, so _stmt, _db and the entry in _statements
        // are set together and finalize() can undo them together.
        _db = db;
        _db->_statements.push_back(this);
        _text = text;
    }
    // Whatever way the run ends, the statement is left reset and holding no lent value.
    struct Release {
        sqlite3_stmt* stmt;
        ~Release()
        {
            // By now a failure has already copied its message from the connection, so the reset
            // cannot change what is reported.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } release {_stmt};
    for (std::size_t slot = 0; slot < parameters.size(); ++slot) {
        const auto& [name, value] = parameters[slot];
        int index = positionOf(slot, name);
        // A parameter that the statement does not use is no error. One that the statement uses but
        // was not given is NULL, since the previous run cleared its bindings.
        if (index <= 0)
            continue;
        int rc = bindOne(_stmt, index, value);
        if (rc != SQLITE_OK) {
            out.ok = false;
            out.failure = failureFromDatabase(db->handle(), rc, "execute");
            return out;
        }
    }
    int columns = sqlite3_column_count(_stmt);
    std::vector<Kind> kinds;
    kinds.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        out.rows.columns.emplace_back(sqlite3_column_name(_stmt, i) ? sqlite3_column_name(_stmt, i) : "");
        kinds.push_back(kindOf(sqlite3_column_decltype(_stmt, i)));
    }
    sqlite3* h = db->handle();
    std::int64_t changesBefore = sqlite3_total_changes64(h);
    int rc;
    while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) {
        out.hasRows = true;
        for (int i = 0; i < columns; ++i)
            out.rows.cells.push_back(typedCell(_stmt, i, kinds[static_cast<std::size_t>(i)]));
    }
    // An error halfway drops the rows gathered so far, so a failed outcome holds no partial
    // result.
    if (rc != SQLITE_DONE) {
        out.ok = false;
        out.failure = failureFromDatabase(h, rc, "execute");
        out.rows = {};
        out.hasRows = false;
        return out;
    }
    if (!sqlite3_stmt_readonly(_stmt)) {
        // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE. After an UPDATE
        // of 3 rows, a CREATE TABLE would still read 3; the unmoved total shows that it changed no
        // row, and 0 is reported.
        out.rowsAffected = sqlite3_total_changes64(h) != changesBefore ? sqlite3_changes64(h) : 0;
        // This belongs to the connection, not to the statement: an UPDATE that follows an insert
        // of row 7 reports 7 as well.
        out.lastInsertRowID = sqlite3_last_insert_rowid(h);
    }
    return out;
}

Worker& Worker::shared()
{
    static Worker worker;
    return worker;
}

// Jobs still queued are run first, since run() returns only once the queue is empty, and the join
// waits for that. The flag is set under the mutex; otherwise the worker could test it just before
// the change, miss the notification and sleep on.
Worker::~Worker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void Worker::submit(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // The thread starts with the first job. Checking under the mutex keeps two first callers
        // from both starting one.
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
}

void Worker::run()
{
    std::deque<std::function<void()>> jobs;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            // The predicate covers spurious wake-ups and a job that was queued before the wait
            // began.
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty())
                return;
            // jobs is empty here, so the swap leaves _jobs empty for new submissions. The lock is
            // released before the jobs run, so submit() does not wait for a query to finish.
            jobs.swap(_jobs);
        }
        // Everything queued is taken in one wake-up; the outcomes go back together once all of
        // it has run, in submission order, each still on a later turn of its loop.
        IoChannel::Batch batch;
        // An exception that left a job would end the process, so jobs have to handle their own.
        for (auto& job : jobs)
            job();
        jobs.clear();
    }
}

} // namespace rt::sql
