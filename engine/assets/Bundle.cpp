/*
 * Opens zip archives as asset sources, finds and reads their entries, and detaches what was loaded
 * when they close. Both load functions end in OpenFrom, which builds the name index and enters the
 * bundle in a shared list of open bundles; Unload undoes this, and the destructor calls it too. A
 * non-null m_zip marks a bundle as open, and reads and lookups test it first. Loading goes through
 * Resources, which calls back into Read and Exists. The end of the file connects this to web
 * requests, so that a finished download becomes a bundle.
 */
#include "engine/assets/Bundle.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace wr {
namespace {

// Pointers here do not own their bundles. None outlives its bundle, because Unload removes it and
// the destructor runs Unload.
std::vector<AssetBundle*>& OpenList() {
    static std::vector<AssetBundle*> v;
    return v;
}

std::string ErrorText(zip_error_t* e) { return zip_error_strerror(e); }

std::string ErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to e, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// Lower wins in ResolveAssetName: template 0, scene 1, anything else 2.
int Rank(const std::string& entry) {
    if (entry.ends_with(".prefab.json")) return 0;
    if (entry.ends_with(".scene.json")) return 1;
    return 2;
}

std::vector<AssetBundle::CloseHook>& CloseHooks() {
    static std::vector<AssetBundle::CloseHook> v;
    return v;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string name, std::string& error) {
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->m_name = std::move(name);
    b->m_describe = b->m_name + ".bundle";
    b->m_bytes = std::move(bytes);  // the source reads this buffer for as long as the bundle is open
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer. It stays owned by m_bytes, which must be neither
    // changed nor released before the archive is discarded.
    zip_source_t* src = zip_source_buffer_create(b->m_bytes.data(), b->m_bytes.size(), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    if (!z) {
        error = ErrorText(&err);
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        if (src) zip_source_free(src);
        zip_error_fini(&err);
        return nullptr;
    }
    zip_error_fini(&err);
    // On failure OpenFrom has already discarded z and m_zip is still null, so destroying b closes
    // nothing a second time.
    if (!b->OpenFrom(z, error)) return nullptr;
    return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string& error) {
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->m_name = std::filesystem::path(path).stem().string();
    b->m_describe = path;
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        error = ErrorText(code);
        return nullptr;
    }
    if (!b->OpenFrom(z, error)) return nullptr;
    return b;
}

// Takes over z in every case: it is discarded on failure and kept in m_zip on success.
bool AssetBundle::OpenFrom(zip_t* z, std::string& error) {
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count <= 0) {
        // An empty file opens as an empty archive; a bundle with nothing in it is a broken one.
        error = "no entries (an empty or cut file)";
        zip_discard(z);
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* n = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!n) {
            // The message lives in the archive, so it is copied before the discard.
            error = zip_strerror(z);
            zip_discard(z);
            return false;
        }
        std::string entry = n;
        // Folders and names that would leave the bundle are skipped, never read.
        if (entry.empty() || entry.back() == '/' || !IsSafeRelativePath(entry)) continue;
        // When a name occurs twice, the first entry wins and the name is listed once. The zip
        // index is stored with the name because the sort below breaks the link between list
        // position and zip order.
        if (m_index.emplace(entry, static_cast<uint64_t>(i)).second) m_entries.push_back(entry);
    }
    std::sort(m_entries.begin(), m_entries.end());
    m_zip = z;
    OpenList().push_back(this);
    return true;
}

AssetBundle::~AssetBundle() { Unload(false); }

std::optional<std::string> AssetBundle::Read(const std::string& relPath) const {
    if (!m_zip) return std::nullopt;
    auto it = m_index.find(relPath);
    // A missing entry is an ordinary answer and returns without a message: Resources::LoadFrom
    // tries one suffix after another until a read succeeds.
    if (it == m_index.end()) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    WR_ERROR_IF_V(zip_stat_index(m_zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE), std::nullopt, "{}: {}: {}",
                  m_describe, relPath, zip_strerror(m_zip));
    // Checked before the buffer is allocated, as st.size is only what the archive declares. The
    // limit is 128 * 1024 * 1024 = 134217728 bytes, and an entry of exactly that size still
    // passes.
    WR_ERROR_IF_V(st.size > kMaxEntryBytes, std::nullopt, "{}: {}: {} bytes is more than an entry may hold", m_describe, relPath,
                  st.size);
    zip_file_t* f = zip_fopen_index(m_zip, it->second, 0);
    WR_ERROR_IF_V(!f, std::nullopt, "{}: {}: {}", m_describe, relPath, zip_strerror(m_zip));
    std::string out(static_cast<size_t>(st.size), '\0');
    zip_uint64_t got = 0;
    // zip_fread may deliver less than asked, hence the loop. An entry of size 0 skips it and
    // yields an empty string, which is different from nullopt.
    while (got < st.size) {
        const zip_int64_t n = zip_fread(f, out.data() + got, st.size - got);
        if (n <= 0) break;
        got += static_cast<zip_uint64_t>(n);
    }
    // A checksum mismatch shows only at the end of the read, or when closing.
    std::string err;
    if (got != st.size) err = zip_file_strerror(f);
    // Closing comes after the error text is taken, because that text belongs to f, and before the
    // return, so f is released on failure too.
    const int closeCode = zip_fclose(f);
    if (err.empty() && closeCode != 0) err = ErrorText(closeCode);
    WR_ERROR_IF_V(!err.empty(), std::nullopt, "{}: {}: {}", m_describe, relPath, err);
    return out;
}

bool AssetBundle::Exists(const std::string& relPath) const { return m_zip && m_index.count(relPath) > 0; }

// Weak pointers let assets die while the bundle is open; dropping the expired ones here keeps the
// list from growing with every load.
void AssetBundle::OnAssetLoaded(const std::shared_ptr<Asset>& asset) const {
    std::erase_if(m_loaded, [](const std::weak_ptr<Asset>& w) { return w.expired(); });
    m_loaded.push_back(asset);
}

// With the entries "Notes/tractor.txt" and "Vehicles/tractor.prefab.json", the name "tractor"
// gives "Vehicles/tractor": the text ranks 2, the template 0.
std::string AssetBundle::ResolveAssetName(const std::string& assetName) const {
    if (!m_zip || !IsSafeRelativePath(assetName)) return {};
    if (!Resources::Resolve(*this, assetName).empty()) return assetName;
    if (assetName.find('/') != std::string::npos) return {};
    std::string best;
    int bestRank = 99;
    // The dot keeps "tractor" from matching "tractor2.txt".
    const std::string prefix = assetName + ".";
    for (const std::string& entry : m_entries) {
        const size_t slash = entry.rfind('/');
        const std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
        if (!file.starts_with(prefix)) continue;
        const std::string path = slash == std::string::npos ? assetName : entry.substr(0, slash + 1) + assetName;
        // The loaders decide which file a path stands for (the longest known suffix).
        const std::string resolved = Resources::Resolve(*this, path);
        // If one folder holds both tractor.prefab.json and tractor.txt, the path resolves to the
        // template, so the text entry is passed over here.
        if (resolved != entry) continue;
        const int rank = Rank(entry);
        // Strictly less, so among equal ranks the first in sorted order stays.
        if (rank < bestRank) {
            best = path;
            bestRank = rank;
        }
    }
    return best;
}

// Bypasses the Resources cache: each successful call reads the entry again and returns a new
// asset.
std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& assetName) {
    WR_FAIL_IF_V(!m_zip, nullptr, "{}: closed; cannot load \"{}\"", m_describe, assetName);
    const std::string path = ResolveAssetName(assetName);
    WR_FAIL_IF_V(path.empty(), nullptr, "{}: no asset named \"{}\"", m_describe, assetName);
    return Resources::LoadFrom(*this, path);
}

void AssetBundle::AddCloseHook(CloseHook hook) { CloseHooks().push_back(std::move(hook)); }

void AssetBundle::ForgetObjects(bool destroy) {
    for (const CloseHook& hook : CloseHooks()) hook(this, destroy);
}

// The order matters. Hooks run first, while the bundle can still be read; m_bytes is released only
// after zip_discard, since an archive opened from memory reads from it.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!m_zip) return;
    ForgetObjects(unloadAllLoadedObjects);
    for (auto& weak : m_loaded)
        if (auto a = weak.lock(); a && a->source == this) a->source = nullptr;
    m_loaded.clear();
    zip_discard(m_zip);
    m_zip = nullptr;
    std::erase(OpenList(), this);
    // The entry list stays for messages; reads now find nothing.
    std::string().swap(m_bytes);
}

std::vector<AssetBundle*> AssetBundle::AllOpen() { return OpenList(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
    // Works on a copy, because each Unload erases from the list itself.
    auto open = OpenList();
    for (AssetBundle* b : open) b->Unload(unloadAllLoadedObjects);
}

// Searches from the newest bundle to the oldest. One whose scene file fails to load is passed over
// for an older one, and source is set only on success.
std::shared_ptr<const nlohmann::json> AssetBundle::FindScene(const std::string& name, const AssetSource*& source) {
    const auto& open = OpenList();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        AssetBundle* b = *it;
        if (!b->Exists("Scenes/" + name + ".scene.json")) continue;
        auto scene = std::dynamic_pointer_cast<PrefabAsset>(Resources::LoadFrom(*b, "Scenes/" + name));
        if (!scene) continue;
        source = b;
        // Points at the JSON but shares ownership of the whole PrefabAsset, so the data lives as
        // long as the caller holds the result.
        return std::shared_ptr<const nlohmann::json>(scene, &scene->data);
    }
    return nullptr;
}

bool DownloadHandlerAssetBundle::Complete(WebRequest& request, std::string& error) {
    std::string why;
    bundle = AssetBundle::LoadFromMemory(request.TakeData(), m_name, why);
    if (!bundle) error = "not a readable bundle: " + why;
    return bundle != nullptr;
}

std::shared_ptr<AssetBundle> DownloadHandlerAssetBundle::GetContent(const WebRequest& request) {
    auto* h = dynamic_cast<DownloadHandlerAssetBundle*>(request.GetHandler());
    return h && request.IsDone() ? h->bundle : nullptr;
}

std::unique_ptr<WebRequest> GetAssetBundle(const std::string& url) {
    // The query is cut first, as it may contain slashes itself: "files/tractor.bundle?from=a/b"
    // becomes "files/tractor.bundle", then "tractor.bundle", and the bundle is named "tractor".
    std::string file = url.substr(0, url.find_first_of("?#"));
    if (const size_t slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
    auto req = WebRequest::Get(url);
    req->SetHandler(std::make_unique<DownloadHandlerAssetBundle>(std::filesystem::path(file).stem().string()));
    return req;
}

}  // namespace wr
