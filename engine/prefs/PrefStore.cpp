#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace wr {
namespace {

struct StoreState {
    std::string file;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    int busyMs = 2000;
    // Values whose write failed, or deletes that failed: memory wins for the rest of the run.
    std::unordered_map<std::string, std::optional<std::pair<bool, std::pair<int32_t, std::string>>>> overlay;
};

StoreState& St() {
    static StoreState s;
    return s;
}

void Finalize() {
    StoreState& s = St();
    for (sqlite3_stmt** st : {&s.get, &s.put, &s.del}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error("preferences: {} failed: {}", sql, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool TryOpen(const std::string& file) {
    StoreState& s = St();
    if (sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("preferences: cannot open {}: {}", file, s.db ? sqlite3_errmsg(s.db) : "?");
        Finalize();
        return false;
    }
    sqlite3_busy_timeout(s.db, s.busyMs);
    // A file that is not a database fails here, at its first read.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT) WITHOUT ROWID")) {
        Finalize();
        return false;
    }
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) != nullptr &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        Log::Error("preferences: {} failed its integrity check", file);
        Finalize();
        return false;
    }
    if (sqlite3_prepare_v2(s.db, "SELECT ival, sval FROM prefs WHERE key = ?1", -1, &s.get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db,
                           "INSERT INTO prefs (key, ival, sval) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval",
                           -1, &s.put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) != SQLITE_OK) {
        Log::Error("preferences: cannot prepare statements: {}", sqlite3_errmsg(s.db));
        Finalize();
        return false;
    }
    return true;
}

void MoveAside(const std::string& file) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string aside = file + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        fs::rename(file + suffix, aside + suffix, ec2);
    }
    if (ec)
        Log::Error("preferences: cannot move {} aside: {}", file, ec.message());
    else
        Log::Warning("preferences: {} was unreadable and has been moved to {}; starting with a fresh store", file, aside);
}

}  // namespace

void PrefStore::Open(const std::string& file) {
    Close();
    StoreState& s = St();
    s.file = file;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (TryOpen(file)) return;
    MoveAside(file);
    if (!TryOpen(file)) Log::Error("preferences: no store at {}; values last for this run only", file);
}

void PrefStore::Close() {
    Finalize();
    St().overlay.clear();
}

void PrefStore::SetBusyTimeoutMs(int ms) {
    St().busyMs = ms;
    if (St().db) sqlite3_busy_timeout(St().db, ms);
}

bool PrefStore::IsOpen() { return St().db != nullptr; }
const std::string& PrefStore::File() { return St().file; }

std::optional<PrefStore::Value> PrefStore::Read(const std::string& key) {
    StoreState& s = St();
    if (auto it = s.overlay.find(key); it != s.overlay.end()) {
        if (!it->second) return std::nullopt;
        Value v;
        v.isInt = it->second->first;
        v.i = it->second->second.first;
        v.s = it->second->second.second;
        return v;
    }
    if (!s.get) return std::nullopt;
    sqlite3_reset(s.get);
    sqlite3_bind_text(s.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Value> out;
    const int rc = sqlite3_step(s.get);
    if (rc == SQLITE_ROW) {
        Value v;
        v.isInt = sqlite3_column_type(s.get, 0) != SQLITE_NULL;
        v.i = static_cast<int32_t>(sqlite3_column_int64(s.get, 0));
        if (const unsigned char* t = sqlite3_column_text(s.get, 1)) v.s = reinterpret_cast<const char*>(t);
        out = v;
    } else if (rc != SQLITE_DONE) {
        Log::Error("preferences: reading {} failed: {}", key, sqlite3_errmsg(s.db));
    }
    sqlite3_reset(s.get);
    return out;
}

void PrefStore::Write(const std::string& key, const Value& v) {
    StoreState& s = St();
    bool ok = false;
    if (s.put) {
        sqlite3_reset(s.put);
        sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (v.isInt) {
            sqlite3_bind_int64(s.put, 2, v.i);
            sqlite3_bind_null(s.put, 3);
        } else {
            sqlite3_bind_null(s.put, 2);
            sqlite3_bind_text(s.put, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(s.put) == SQLITE_DONE;
        if (!ok) Log::Error("preferences: writing {} failed: {}; kept in memory for this run", key, sqlite3_errmsg(s.db));
        sqlite3_reset(s.put);
    }
    if (ok)
        s.overlay.erase(key);
    else
        s.overlay[key] = std::make_pair(v.isInt, std::make_pair(v.i, v.s));
}

int32_t PrefStore::GetInt(const std::string& key, int32_t defaultValue) {
    auto v = Read(key);
    return (v && v->isInt) ? v->i : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Read(key);
    return (v && !v->isInt) ? v->s : defaultValue;
}

void PrefStore::SetInt(const std::string& key, int32_t value) {
    Value v;
    v.isInt = true;
    v.i = value;
    Write(key, v);
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.s = value;
    Write(key, v);
}

bool PrefStore::HasKey(const std::string& key) { return Read(key).has_value(); }

void PrefStore::DeleteKey(const std::string& key) {
    StoreState& s = St();
    bool ok = false;
    if (s.del) {
        sqlite3_reset(s.del);
        sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(s.del) == SQLITE_DONE;
        if (!ok) Log::Error("preferences: deleting {} failed: {}", key, sqlite3_errmsg(s.db));
        sqlite3_reset(s.del);
    }
    if (ok)
        s.overlay.erase(key);
    else
        s.overlay[key] = std::nullopt;
}

}  // namespace wr
