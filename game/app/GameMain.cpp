/*
 * Checks what the game needs before it starts, so that mistakes end in a readable message.
 * CheckOverrides compares the --set keys with the objects in the App asset and the fields of the
 * registered types; StartGame tests the asset and the scene name and then loads the scene. Both
 * read the asset through ReadAppAsset, which gives a separate reason for each way it can fail.
 * Only StartGame reports a bad asset; CheckOverrides lets it pass.
 */
#include "game/app/GameMain.h"

#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/debug/Autoplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace wr {
namespace {

constexpr const char* kAppAsset = "App";

/// Edits between two names, letter case ignored: how near a misspelt field is to a real one.
size_t Distance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is enough: after round i, row[j] is the distance between
    // the first i letters of a and the first j of b. It starts as 0, 1, 2 and so on, the cost of
    // inserting j letters into an empty word.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value from one column to the left, which the loop overwrites
        // before it is needed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The casts matter because tolower is undefined for negative char values, which bytes
            // above 127 can be.
            const bool same =
                std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a letter of a, inserting one of b, or pairing the two,
            // which is free when they match. "_ApID" against "_AppID" gives 1, "_appid" gives 0.
            const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

/// The three names nearest to word, nearest first, as "a, b, c".
std::string Nearest(const std::string& word, std::vector<std::string> names) {
    // The sort is stable, so names at equal distance keep the order of FieldNames, the type's own
    // fields before those of its bases.
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& x, const std::string& y) { return Distance(word, x) < Distance(word, y); });
    std::string out;
    for (size_t i = 0; i < names.size() && i < 3; ++i) out += (i ? ", " : "") + names[i];
    return out;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

/// The App asset's document, or why there is none that the game can start from.
std::optional<nlohmann::json> ReadAppAsset(std::string& error) {
    const std::string file = Resources::Resolve(Resources::Folder(), kAppAsset);
    if (file.empty()) {
        error = "the App asset is missing from " + Resources::Root();
        return std::nullopt;
    }
    const auto bytes = Resources::Folder().Read(file);
    if (!bytes) {
        error = "the App asset " + Resources::Root() + "/" + file + " cannot be read";
        return std::nullopt;
    }
    if (bytes->empty()) {
        error = "the App asset " + Resources::Root() + "/" + file + " is empty";
        return std::nullopt;
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(*bytes);
        // The order of the tests matters: operator[] with a key throws on an array and would add a
        // missing key to an object, so both cases are ruled out before it is used.
        bool hasApp = doc.is_object() && doc.contains("components") && doc["components"].is_array();
        if (hasApp)
            hasApp = std::any_of(doc["components"].begin(), doc["components"].end(),
                                 [](const nlohmann::json& c) { return c.is_object() && c.value("type", "") == "App"; });
        if (!hasApp) {
            error = "the App asset " + Resources::Root() + "/" + file + " has no App component";
            return std::nullopt;
        }
        return doc;
    } catch (const std::exception& e) {
        error = "the App asset " + Resources::Root() + "/" + file + " is not valid JSON: " + e.what();
        return std::nullopt;
    }
}

/// Every field name of a type and its bases.
std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    // Walks from the type up to its last base, so inherited fields are offered as suggestions too.
    for (const TypeInfo* t = &type; t; t = t->Base())
        for (const FieldInfo& f : t->fields) names.push_back(f.name);
    return names;
}

}  // namespace

GameIdentity WrenchRollIdentity() {
    GameIdentity id;
    id.windowTitle = "Wrench & Roll";
    id.organisation = "Quorvale";
    id.application = "WrenchRoll";
    id.userAgent = "WrenchRoll/0.1";
    return id;
}

bool CheckOverrides(const std::vector<std::pair<std::string, std::string>>& sets, std::string& error) {
    // Without overrides the asset is not even read.
    if (sets.empty()) return true;
    std::string assetError;
    const auto doc = ReadAppAsset(assetError);
    if (!doc) return true;  // StartGame says what is wrong with the asset itself
    // The objects --set can reach: the root (App) and each child with a component of its own name.
    std::vector<std::string> objects;
    for (const auto& child : doc->value("children", nlohmann::json::array())) {
        const std::string name = child.is_object() ? child.value("name", "") : "";
        for (const auto& c : child.value("components", nlohmann::json::array()))
            if (!name.empty() && c.is_object() && c.value("type", "") == name) objects.push_back(name);
    }
    for (const auto& [key, value] : sets) {
        // Splits at the first dot: "MgrData.Field" gives object MgrData and field Field, while a
        // key without a dot leaves the object empty and means App.
        const size_t dot = key.find('.');
        const std::string object = dot == std::string::npos ? "" : key.substr(0, dot);
        const std::string field = dot == std::string::npos ? key : key.substr(dot + 1);
        // Checked against the asset before the type registry, since a type can be registered
        // without the asset having such an object.
        if (!object.empty() && std::find(objects.begin(), objects.end(), object) == objects.end()) {
            error =
                "--set " + key + "=" + value + ": the App asset has no object " + object + " (objects: " + Join(objects) + ")";
            return false;
        }
        const std::string typeName = object.empty() ? "App" : object;
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) {
            error = "--set " + key + "=" + value + ": no component type " + typeName;
            return false;
        }
        // Only the field's name is checked here; whether the value suits the field is not.
        if (!type->FindField(field)) {
            error = "--set " + key + "=" + value + ": " + typeName + " has no field \"" + field +
                    "\"; the nearest are: " + Nearest(field, FieldNames(*type));
            return false;
        }
    }
    // Reached only when every key passed; the first bad one ends the check with its own message.
    return true;
}

bool StartGame(const std::string& sceneOverride) {
    // Without its root asset the game cannot leave the splash: stop at once, and say why.
    std::string error;
    // The condition itself fills error, which the message then shows. The parsed document is
    // dropped, as only its validity matters here.
    WR_ERROR_IF_V(!ReadAppAsset(error), false, "cannot start: {}", error);
    const std::string scene = sceneOverride.empty() ? kFirstScene : sceneOverride;
    // Checked before LoadScene so that a mistyped scene name is answered with the list of valid
    // ones.
    WR_ERROR_IF_V(!SceneManager::CanLoad(scene), false, "scene \"{}\" not found; the scenes are: {}", scene,
                  Join(SceneManager::ResourceSceneNames()));
    SceneManager::LoadScene(scene);
    const EngineOptions& opts = Engine::Get().Options();
    // Autoplay is installed only after both checks have passed and the scene load has been
    // requested.
    if (Engine::Get().IsRunning() && opts.autoplay) Autoplay::Install(opts.seed, opts.autoplayCar, opts.autoplayRounds);
    return true;
}

}  // namespace wr
