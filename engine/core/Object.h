#pragma once
// Base of everything the scene owns, and the weak reference that turns null once its target is gone.

#include <cstdint>
#include <memory>
#include <string>

namespace wr {

class Object {
public:
    Object() : m_life(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *m_life = false; }

    /// True once Destroy was asked for; the object stays usable until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    const std::shared_ptr<bool>& LifeToken() const { return m_life; }

private:
    std::shared_ptr<bool> m_life;

protected:
    bool m_destroying = false;
    friend class World;
};

/// A reference that reads as null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null reference
    Ref(T* p) : m_ptr(p) {  // NOLINT: taking a plain pointer is the common case
        if (p) m_life = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}  // NOLINT

    T* Get() const { return (m_life && *m_life) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<bool> m_life;
};

}  // namespace wr
