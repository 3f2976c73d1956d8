#pragma once
// Reading component fields from JSON. A value of the wrong type is an error that names the
// field; the field keeps its default. References to objects are resolved after the whole file.

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace wr {

class SceneObject;
class Component;
class AssetSource;

/// State of one file load: where errors are reported and how references resolve.
class LoadContext {
public:
    std::string file;                     ///< the file being loaded, for messages
    std::string objectPath;               ///< the object whose fields are being read, for messages
    const AssetSource* source = nullptr;  ///< where asset references look first (a bundle), else the resources folder

    /// Finds an object of this file by its path ("Panel/Button"); null when there is none.
    std::function<SceneObject*(const std::string&)> findByPath;

    /// Runs after every object of the file exists.
    void Defer(std::function<void()> fn) { m_deferred.push_back(std::move(fn)); }
    void RunDeferred() {
        for (size_t i = 0; i < m_deferred.size(); ++i) m_deferred[i]();
        m_deferred.clear();
    }
    /// Runs deferred work until all has run (true) or `stop` says to stop (false; call again).
    template <class Stop>
    bool RunDeferredUntil(Stop stop) {
        while (m_nextDeferred < m_deferred.size()) {
            m_deferred[m_nextDeferred++]();
            if (m_nextDeferred < m_deferred.size() && stop()) return false;
        }
        m_deferred.clear();
        m_nextDeferred = 0;
        return true;
    }
    /// A bad value: logged as a warning with the file and the object path; the load goes on.
    void Warn(const std::string& what) const;
    /// An entry that cannot apply at all (an override that matches nothing): logged as an error.
    void Error(const std::string& what) const;

private:
    std::vector<std::function<void()>> m_deferred;
    size_t m_nextDeferred = 0;
};

template <class T>
struct FieldCodec;

template <class T>
concept HasFromJson = requires(const nlohmann::json& j, T& v, LoadContext& c, std::string& e) {
    { T::FromJson(j, v, c, e) } -> std::same_as<bool>;
};

/// Codecs of plain values also write them back, in one canonical form: the build-time tools compare
/// a field's value with its default that way. References and assets have no such form.
template <class T>
concept HasWrite = requires(const T& v) {
    { FieldCodec<T>::Write(v) } -> std::same_as<nlohmann::json>;
};

namespace detail {
Component* FindComponentOn(SceneObject* obj, bool (*match)(Component*));
std::string JsonTypeName(const nlohmann::json& j);
bool ReadNumberArray(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, std::string& err);
}  // namespace detail

template <class T>
requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& v, LoadContext&, std::string& err) {
        if (!j.is_number()) {
            err = "expected a number, got " + detail::JsonTypeName(j);
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer() && !j.is_number_unsigned()) {
                err = "expected an integer, got a fraction";
                return false;
            }
            const long long x = j.get<long long>();
            if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (x > 0 && static_cast<unsigned long long>(x) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
                err = "integer out of range";
                return false;
            }
            v = static_cast<T>(x);
        } else {
            v = j.get<T>();
        }
        return true;
    }
    static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& v, LoadContext&, std::string& err) {
        if (!j.is_boolean()) {
            err = "expected a boolean, got " + detail::JsonTypeName(j);
            return false;
        }
        v = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& v, LoadContext&, std::string& err) {
        if (!j.is_string()) {
            err = "expected a string, got " + detail::JsonTypeName(j);
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const nlohmann::json& j, E& v, LoadContext&, std::string& err) {
        if (j.is_string()) {
            if (auto e = EnumFromName<E>(j.get<std::string>())) {
                v = *e;
                return true;
            }
            err = "unknown value \"" + j.get<std::string>() + "\"";
            return false;
        }
        if (j.is_number_integer()) {
            const long long x = j.get<long long>();
            if (x >= 0 && x < EnumCount<E>()) {
                v = static_cast<E>(x);
                return true;
            }
            err = "enumeration index out of range";
            return false;
        }
        err = "expected a value name, got " + detail::JsonTypeName(j);
        return false;
    }
    static nlohmann::json Write(E v) { return EnumName(v); }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& v, LoadContext&, std::string& err) {
        float f[2]{};
        if (!detail::ReadNumberArray(j, f, 2, 2, err)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& v, LoadContext&, std::string& err) {
        float f[3]{};
        if (!detail::ReadNumberArray(j, f, 2, 3, err)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& v, LoadContext&, std::string& err);
    static nlohmann::json Write(Color v) { return {v.r, v.g, v.b, v.a}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected an array, got " + detail::JsonTypeName(j);
            return false;
        }
        std::vector<T> tmp(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(j[i], tmp[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        // Deferred references point into tmp's buffer; swap hands that same buffer to v.
        v.swap(tmp);
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& v) requires HasWrite<T> {
        nlohmann::json a = nlohmann::json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool Read(const nlohmann::json& j, std::array<T, N>& v, LoadContext& ctx, std::string& err) {
        if (!j.is_array() || j.size() > N) {
            err = "expected an array of at most " + std::to_string(N) + " values";
            return false;
        }
        // Read in place: deferred references keep the address of their slot, so the slots must
        // be the field's own, not those of a copy that dies with this call.
        const std::array<T, N> before = v;
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(j[i], v[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                v = before;
                return false;
            }
        return true;
    }
    static nlohmann::json Write(const std::array<T, N>& v) requires HasWrite<T> {
        nlohmann::json a = nlohmann::json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};

namespace detail {
/// A reference is a path string or {"ref": path}; null means no reference.
bool ReadRefPath(const nlohmann::json& j, std::string& path, bool& isNull, std::string& err);
void ResolveObjectRef(LoadContext& ctx, const std::string& path, std::function<void(SceneObject*)> assign, const char* wantType,
                      bool (*match)(Component*));
}  // namespace detail

/// References to objects or components inside the same file.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
        std::string path;
        bool isNull = false;
        if (!detail::ReadRefPath(j, path, isNull, err)) return false;
        if (isNull) {
            v.Reset();
            return true;
        }
        Ref<T>* slot = &v;
        if constexpr (std::is_same_v<T, SceneObject>) {
            detail::ResolveObjectRef(
                ctx, path, [slot](SceneObject* o) { *slot = Ref<SceneObject>(o); }, nullptr, nullptr);
        } else {
            detail::ResolveObjectRef(
                ctx, path,
                [slot](SceneObject* o) {
                    *slot = Ref<T>(dynamic_cast<T*>(
                        detail::FindComponentOn(o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; })));
                },
                T::kTypeName, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        }
        return true;
    }
};

template <HasFromJson T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& v, LoadContext& ctx, std::string& err) { return T::FromJson(j, v, ctx, err); }
};

}  // namespace wr
