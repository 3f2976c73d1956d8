#pragma once
// The key-value preference store: 32-bit integers and strings under string keys, on SQLite.
// Every write is committed before it returns (WAL journal). Only a file that is not a database or
// fails its integrity check is moved aside for a fresh one. A file that is locked by another
// program, read-only or cannot be written (full disk, I/O error) is left untouched: the run goes on
// with the values it could read, changes are kept in memory and written once the file works again.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace wr {

class PrefStore {
public:
    /// Opens (or creates) the store file. Never fails: a damaged file is set aside, any other
    /// trouble leaves the file as it is and keeps changes in memory.
    static void Open(const std::string& file);
    /// Writes what is still kept in memory if it can, then closes.
    static void Close();
    static bool IsOpen();
    /// False while changes are kept in memory only (the file is locked, read-only or unwritable).
    static bool SavesToFile();
    static const std::string& File();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    /// How long opening and a write wait for another process holding the file (tests shorten it).
    static void SetBusyTimeoutMs(int ms);

private:
    struct Value {
        bool isInt = false;
        int32_t i = 0;
        std::string s;
    };
    static std::optional<Value> Read(const std::string& key);
    /// A value, or nullopt to delete the key.
    static void Write(const std::string& key, const std::optional<Value>& v);
};

}  // namespace wr
