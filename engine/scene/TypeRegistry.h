#pragma once
// One table per component type: its name, how to make one, its fields by name and its messages.
// The scene loader, the template loader, the animation events and the tests all use this table.
//
//   class Spinner : public Component { WR_COMPONENT(Spinner, Component) public: float speedDeg = 90; };
//   WR_REGISTER_COMPONENT(Spinner) { t.Field("speedDeg", &Spinner::speedDeg); t.Message("Stop", &Spinner::Stop); }

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Message.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace wr {

class Component;

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field; returns false with an error text when it cannot.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string&)> read;
    /// The field's value in canonical JSON; null for references and assets, which have none.
    std::function<nlohmann::json(const Component&)> write;
    /// The build-time check of an asset the field names (a template): false when it does not exist.
    std::function<bool(const Component&, std::string&)> checkAsset;
};

using MessageHandler = std::function<void(Component&, const MessageArg&)>;

struct TypeInfo {
    std::string name;
    std::string baseName;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageHandler> messages;
    /// The type overrides a UI event hook (OnPress, OnClick or OnDrag): its object takes taps.
    bool handlesUIEvents = false;

    const TypeInfo* Base() const;
    const FieldInfo* FindField(std::string_view field) const;  ///< searches the base chain too
    const MessageHandler* FindMessage(const std::string& msg) const;
    bool IsA(std::string_view typeName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    // Looked up by a string_view without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>, NameHash, std::equal_to<>> m_types;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// Binds a public field to its name in scene files.
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
            return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx, err);
        };
        if constexpr (HasWrite<F>)
            f.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        if constexpr (requires(const F& v, std::string& e) {
                          { F::CheckAsset(v, e) } -> std::same_as<bool>;
                      })
            f.checkAsset = [member](const Component& c, std::string& e) {
                return F::CheckAsset(static_cast<const T&>(c).*member, e);
            };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    /// Binds a handler for a message sent by name; the method takes nothing or one argument.
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)()) {
        m_info.messages[name] = [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)(int)) {
        m_info.messages[name] = [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.AsInt()); };
        return *this;
    }
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)(float)) {
        m_info.messages[name] = [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.AsFloat()); };
        return *this;
    }
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)(const std::string&)) {
        m_info.messages[name] = [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.AsString()); };
        return *this;
    }
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)(std::string)) {
        m_info.messages[name] = [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a.AsString()); };
        return *this;
    }
    template <class R>
    TypeBuilder& Message(const char* name, R (T::*fn)(const MessageArg&)) {
        m_info.messages[name] = [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a); };
        return *this;
    }

private:
    TypeInfo& m_info;
};

template <class T>
struct TypeRegistrar {
    explicit TypeRegistrar(void (*fill)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::Instance().Add(T::kTypeName);
        info.baseName = T::Super::kTypeName;
        if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
        // A hook that T (or a base below Component) overrides has a member pointer of that class.
        info.handlesUIEvents = !std::is_same_v<decltype(&T::OnPress), void (Component::*)(bool)> ||
                               !std::is_same_v<decltype(&T::OnClick), void (Component::*)()> ||
                               !std::is_same_v<decltype(&T::OnDrag), void (Component::*)(Vec2)>;
        TypeBuilder<T> b(info);
        fill(b);
    }
};

}  // namespace wr

namespace wr {

/// The per-frame hooks a component type overrides, as bits of Component::Hooks. A hook the type
/// does not declare anywhere below Component names Component's own member.
template <class FixedFn, class UpdateFn, class LateFn, class GuiFn>
constexpr unsigned OverriddenHooksOf() {
    using Plain = void (Component::*)();
    return (std::is_same_v<FixedFn, Plain> ? 0u : 1u) | (std::is_same_v<UpdateFn, Plain> ? 0u : 2u) |
           (std::is_same_v<LateFn, Plain> ? 0u : 4u) | (std::is_same_v<GuiFn, Plain> ? 0u : 8u);
}

}  // namespace wr

/// Inside a component class: its type name and base, used by the registry and GetOrAdd-by-name,
/// and the per-frame hooks it overrides (a subclass without this line is walked by every pass).
#define WR_COMPONENT(T, Base)                                                                                        \
public:                                                                                                              \
    using Super = Base;                                                                                              \
    static constexpr const char* kTypeName = #T;                                                                     \
    const char* TypeName() const override { return kTypeName; }                                                      \
    unsigned OverriddenHooks() const override {                                                                      \
        return typeid(*this) == typeid(T) ? ::wr::OverriddenHooksOf<decltype(&T::FixedUpdate), decltype(&T::Update), \
                                                                    decltype(&T::LateUpdate), decltype(&T::OnGUI)>() \
                                          : 15u;                                                                     \
    }                                                                                                                \
                                                                                                                     \
private:

#define WR_REGISTER_COMPONENT(T)                                            \
    static void WrRegister_##T(::wr::TypeBuilder<T>& t);                    \
    static const ::wr::TypeRegistrar<T> s_wrRegistrar_##T(&WrRegister_##T); \
    static void WrRegister_##T([[maybe_unused]] ::wr::TypeBuilder<T>& t)
