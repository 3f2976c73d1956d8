#pragma once
// The components a system advances every frame (running tweens, playing animators), in the order
// they joined. Leaving empties a slot and the list is compacted before the next pass, so a
// component may stop or start others from its own callbacks; ones that join during a pass wait
// for the next one. Each member keeps its slot index (-1 when out).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace wr {

template <class T>
class RunList {
public:
    void Add(T* t, int& index) {
        if (index >= 0) return;
        index = static_cast<int>(m_items.size());
        m_items.push_back(t);
    }
    void Remove(T* t, int& index) {
        if (index < 0) return;
        if (static_cast<size_t>(index) < m_items.size() && m_items[index] == t) m_items[index] = nullptr;
        index = -1;
        m_dirty = true;
    }
    /// Calls fn on every member; IndexOf gives a member's slot so compaction can renumber it.
    template <class Fn, class IndexOf>
    void ForEach(Fn fn, IndexOf indexOf) {
        if (m_dirty) {
            std::erase(m_items, nullptr);
            for (size_t i = 0; i < m_items.size(); ++i) indexOf(m_items[i]) = static_cast<int>(i);
            m_dirty = false;
        }
        const size_t n = m_items.size();
        for (size_t i = 0; i < n; ++i)
            if (T* t = m_items[i]) fn(t);
    }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(m_items.begin(), m_items.end(), [](T* t) { return t != nullptr; }));
    }

private:
    std::vector<T*> m_items;
    bool m_dirty = false;
};

}  // namespace wr
