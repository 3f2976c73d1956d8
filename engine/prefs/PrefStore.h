#pragma once
// The key-value preference store: 32-bit integers and strings under string keys, on SQLite.
// Every write is committed before it returns (WAL journal). A store file that cannot be opened
// or read is moved aside and a fresh one used; a write that fails is logged and the value kept
// in memory for the rest of the run.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace wr {

class PrefStore {
public:
    /// Opens (or creates) the store file. Never fails: a broken file is set aside.
    static void Open(const std::string& file);
    static void Close();
    static bool IsOpen();
    static const std::string& File();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    /// How long a write waits for another process holding the file (tests shorten it).
    static void SetBusyTimeoutMs(int ms);

private:
    struct Value {
        bool isInt = false;
        int32_t i = 0;
        std::string s;
    };
    static std::optional<Value> Read(const std::string& key);
    static void Write(const std::string& key, const Value& v);
};

}  // namespace wr
