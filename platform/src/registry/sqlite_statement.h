#pragma once

// A small RAII wrapper over one prepared SQLite statement; errors come back as result codes.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Detail {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    void bindBlob(int index, const std::uint8_t* data, std::uint32_t size);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    std::int64_t columnInt(int index) const;
    std::string columnBlob(int index) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs one statement without results; true on success.
bool execute(sqlite3* db, std::string_view sql);

} // namespace Platform::Detail
