/*
 * Keeps one process-wide table from type name to TypeInfo and answers member lookups by walking
 * from a type up through its bases. Bases are stored as names and resolved at each step of the
 * walk, so a type may register before its base does.
 */
#include "engine/scene/TypeRegistry.h"

namespace wr {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    // The map copies the name as its key, so it can still be moved into the entry below. A
    // repeated name returns the existing entry.
    auto& slot = m_types[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = std::move(name);
    }
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> v;
    for (auto& [k, _] : m_types) v.push_back(k);
    return v;
}

const TypeInfo* TypeInfo::Base() const {
    // A type that names itself as its base ends the chain, or the walks would never stop.
    return (baseName.empty() || baseName == name) ? nullptr : TypeRegistry::Instance().Find(baseName);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MessageHandler* TypeInfo::FindMessage(const std::string& msg) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        auto it = t->messages.find(msg);
        if (it != t->messages.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t->name == typeName) return true;
    return false;
}

}  // namespace wr
