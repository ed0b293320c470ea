/*
 * Wraps SQLite's prepare, bind, step and finalize cycle. A failed prepare leaves a null statement
 * on which binds are ignored and step returns SQLITE_ERROR, so callers need only check step
 * results.
 */
#include "sqlite_statement.h"

#include <sqlite3.h>

namespace Platform::Detail {

Statement::Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        // Finalizing a null statement is a no-op in SQLite, so this is harmless when prepare set
        // nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::int64_t value) {
    if (stmt_)
        sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so bound temporaries such as foldName results
    // may die right after the call.
    if (stmt_)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
}

void Statement::bindBlob(int index, const std::uint8_t* data, std::uint32_t size) {
    if (!stmt_)
        return;
    if (size == 0 || data == nullptr)
        sqlite3_bind_zeroblob(stmt_, index, 0);
    else
        sqlite3_bind_blob(stmt_, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
}

int Statement::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR;
}

std::int64_t Statement::columnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string Statement::columnBlob(int index) const {
    const void* data = sqlite3_column_blob(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    // A NULL column and an empty blob both come back as an empty string.
    if (data == nullptr || size <= 0)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool execute(sqlite3* db, std::string_view sql) {
    Statement statement(db, sql);
    const int rc = statement.step();
    // SQLITE_ROW also counts as success, and only the first step is run.
    return statement.ok() && (rc == SQLITE_DONE || rc == SQLITE_ROW);
}

} // namespace Platform::Detail
