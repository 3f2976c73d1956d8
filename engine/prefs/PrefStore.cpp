#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace wr {
namespace {

struct Stored {
    bool isInt = false;
    int32_t i = 0;
    std::string s;
};

// Why the file could not be used for writing. Only Damaged sets the file aside: the others
// leave it exactly as it is, because it may hold a child's progress.
enum class Trouble { None, Damaged, Busy, ReadOnly, Unwritable };

struct StoreState {
    std::string file;
    bool open = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    int busyMs = 2000;
    // Writes and deletes (nullopt) that have not reached the file yet; memory wins until they do.
    std::map<std::string, std::optional<Stored>> pending;
    // What the file held when it could be read but not written.
    std::map<std::string, Stored> snapshot;
    // Set while writes stay in memory: one warning per episode, and every write retries.
    bool degraded = false;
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

Trouble Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Trouble::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Trouble::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Trouble::ReadOnly;
        default:
            return Trouble::Unwritable;  // full disk, I/O errors, cannot open, out of memory
    }
}

struct Attempt {
    Trouble trouble = Trouble::None;
    std::string message;
};

Attempt Failed(Trouble t, std::string message) {
    Finalize();
    return {t, std::move(message)};
}

Attempt FailedAt(sqlite3* db, const char* what) {
    const int rc = sqlite3_extended_errcode(db);
    return Failed(Classify(rc), fmt::format("{}: {}", what, sqlite3_errmsg(db)));
}

/// Opens the file for reading and writing, ready for use; on failure nothing stays open.
Attempt Connect(const std::string& file, int busyMs) {
    StoreState& s = St();
    const int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(Classify(rc), fmt::format("cannot open: {}", s.db ? sqlite3_errmsg(s.db) : "?"));
    sqlite3_busy_timeout(s.db, busyMs);
    // SQLite opens a file it may not write read-only without saying so.
    if (sqlite3_db_readonly(s.db, "main") == 1) return Failed(Trouble::ReadOnly, "the file is read-only");
    // A file that is not a database fails here, at its first read.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT) WITHOUT ROWID"})
        if (sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return FailedAt(s.db, sql);
    sqlite3_stmt* check = nullptr;
    int step = SQLITE_ERROR;
    std::string verdict;
    if (sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
        step = sqlite3_step(check);
        if (step == SQLITE_ROW && sqlite3_column_text(check, 0))
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) return FailedAt(s.db, "PRAGMA quick_check");
    if (verdict != "ok") return Failed(Trouble::Damaged, "failed its integrity check: " + verdict);
    if (sqlite3_prepare_v2(s.db, "SELECT ival, sval FROM prefs WHERE key = ?1", -1, &s.get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db,
                           "INSERT INTO prefs (key, ival, sval) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval",
                           -1, &s.put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.del, nullptr) != SQLITE_OK)
        return FailedAt(s.db, "preparing statements");
    return {};
}

std::string FileUri(const std::string& file, const char* query) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

/// Every value of the file, read through a connection that cannot write; false when unreadable.
bool ReadAll(const std::string& uri, std::map<std::string, Stored>& out) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs", -1, &all, nullptr) == SQLITE_OK) {
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
                Stored v;
                v.isInt = sqlite3_column_type(all, 1) != SQLITE_NULL;
                v.i = static_cast<int32_t>(sqlite3_column_int64(all, 1));
                if (const unsigned char* t = sqlite3_column_text(all, 2)) v.s = reinterpret_cast<const char*>(t);
                if (const unsigned char* k = sqlite3_column_text(all, 0)) out[reinterpret_cast<const char*>(k)] = v;
            }
            ok = rc == SQLITE_DONE;
        }
        sqlite3_finalize(all);
    }
    sqlite3_close_v2(db);
    if (!ok) out.clear();
    return ok;
}

/// What a file that cannot be written still holds.
std::map<std::string, Stored> ReadSnapshot(const std::string& file, Trouble why) {
    std::map<std::string, Stored> out;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return out;
    if (ReadAll(FileUri(file, "mode=ro"), out)) return out;
    // A full disk leaves no room for the shared-memory file a WAL reader needs; read the file
    // as it lies instead. Not while another program holds it: it may be writing.
    if (why == Trouble::Unwritable || why == Trouble::ReadOnly) ReadAll(FileUri(file, "immutable=1"), out);
    return out;
}

void MoveAside(const std::string& file, const std::string& why) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string aside = file + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        fs::rename(file + suffix, aside + suffix, ec2);
    }
    if (ec)
        Log::Error("preferences: {} is damaged ({}) and cannot be moved aside: {}", file, why, ec.message());
    else
        Log::Warning("preferences: {} is damaged ({}) and has been moved to {}; starting with a fresh store", file, why, aside);
}

void WarnDegraded(const std::string& file, const Attempt& a) {
    switch (a.trouble) {
        case Trouble::Busy:
            Log::Warning(
                "preferences: {} is locked by another program ({}); using the values it could read, "
                "changes are kept in memory until it is free",
                file, a.message);
            break;
        case Trouble::ReadOnly:
            Log::Warning("preferences: {} is read-only ({}); using its values, changes are kept in memory for this run", file,
                         a.message);
            break;
        default:
            Log::Warning(
                "preferences: {} cannot be written ({}); it is left as it is, changes are kept in memory and "
                "written when it works again",
                file, a.message);
            break;
    }
}

bool Bind(sqlite3_stmt* st, const std::string& key) {
    sqlite3_reset(st);
    return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool StepDone(sqlite3_stmt* st) {
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

/// Writes every pending change in one transaction; all land or none.
bool WritePending() {
    StoreState& s = St();
    if (!s.db || !s.put || !s.del) return false;
    if (s.pending.empty()) return true;
    if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const auto& [key, v] = *it;
        if (!v) {
            ok = Bind(s.del, key) && StepDone(s.del);
            continue;
        }
        ok = Bind(s.put, key);
        if (v->isInt) {
            sqlite3_bind_int64(s.put, 2, v->i);
            sqlite3_bind_null(s.put, 3);
        } else {
            sqlite3_bind_null(s.put, 2);
            sqlite3_bind_text(s.put, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_TRANSIENT);
        }
        ok = ok && StepDone(s.put);
    }
    if (ok && sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        s.pending.clear();
        return true;
    }
    sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

/// Tries to bring the pending changes to the file; waits for a lock at most busyMs.
void Sync(int busyMs) {
    StoreState& s = St();
    if (!s.db) {
        // The file was locked, read-only or unwritable when opened: look again.
        if (Connect(s.file, busyMs).trouble != Trouble::None) return;
    }
    sqlite3_busy_timeout(s.db, busyMs);
    const bool ok = WritePending();
    sqlite3_busy_timeout(s.db, ok ? s.busyMs : 0);
    if (ok && s.degraded) {
        s.degraded = false;
        s.snapshot.clear();
        Log::Info("preferences: {} can be written again; the changes kept in memory are saved", s.file);
    }
}

}  // namespace

void PrefStore::Open(const std::string& file) {
    Close();
    StoreState& s = St();
    s.file = file;
    s.open = true;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    Attempt a = Connect(file, s.busyMs);
    if (a.trouble == Trouble::Damaged) {
        MoveAside(file, a.message);
        a = Connect(file, s.busyMs);
    }
    if (a.trouble == Trouble::None) return;
    // Locked, read-only or out of space: the file stays untouched and the run goes on with
    // what it holds; writes stay in memory and are tried again with every write and at Close.
    s.degraded = true;
    s.snapshot = ReadSnapshot(file, a.trouble);
    WarnDegraded(file, a);
}

void PrefStore::Close() {
    StoreState& s = St();
    // The last chance for changes kept in memory.
    if (s.open && !s.pending.empty()) {
        Sync(s.busyMs);
        if (!s.pending.empty())
            Log::Error("preferences: {} change(s) could not be written to {} and are lost", s.pending.size(), s.file);
    }
    Finalize();
    s.pending.clear();
    s.snapshot.clear();
    s.degraded = false;
    s.open = false;
}

void PrefStore::SetBusyTimeoutMs(int ms) {
    St().busyMs = ms;
    if (St().db && !St().degraded) sqlite3_busy_timeout(St().db, ms);
}

bool PrefStore::IsOpen() { return St().open; }
bool PrefStore::SavesToFile() { return St().open && !St().degraded; }
const std::string& PrefStore::File() { return St().file; }

std::optional<PrefStore::Value> PrefStore::Read(const std::string& key) {
    StoreState& s = St();
    auto toValue = [](const Stored& st) {
        Value v;
        v.isInt = st.isInt;
        v.i = st.i;
        v.s = st.s;
        return v;
    };
    if (auto it = s.pending.find(key); it != s.pending.end()) {
        if (!it->second) return std::nullopt;
        return toValue(*it->second);
    }
    if (s.get) {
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
        }
        sqlite3_reset(s.get);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return out;
        if (!s.degraded) Log::Error("preferences: reading {} failed: {}", key, sqlite3_errmsg(s.db));
    }
    if (auto it = s.snapshot.find(key); it != s.snapshot.end()) return toValue(it->second);
    return std::nullopt;
}

void PrefStore::Write(const std::string& key, const std::optional<Value>& v) {
    StoreState& s = St();
    if (v)
        s.pending[key] = Stored{v->isInt, v->i, v->s};
    else
        s.pending[key] = std::nullopt;
    if (!s.open) return;
    if (s.degraded) {
        // A quick look only: a locked file must not stall the game on every write.
        Sync(0);
        return;
    }
    Sync(s.busyMs);
    if (s.pending.empty()) return;
    s.degraded = true;
    Log::Error("preferences: writing {} to {} failed: {}; kept in memory for this run and written when the file works again", key,
               s.file, s.db ? sqlite3_errmsg(s.db) : "no connection");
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

void PrefStore::DeleteKey(const std::string& key) { Write(key, std::nullopt); }

}  // namespace wr
