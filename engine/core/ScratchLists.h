#pragma once
// Lists reused by code that takes a snapshot before calling out (handlers may add or remove
// things meanwhile). Each level of nesting takes a list of its own and every list keeps its
// capacity, so a snapshot taken in a steady frame allocates nothing. Main thread only.

#include <cstddef>
#include <deque>
#include <vector>

namespace wr {

template <class T>
class ScratchLists {
public:
    /// An empty list for the caller's scope; emptied again (capacity kept) when it ends.
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : m_owner(owner), m_list(owner.Acquire()) {}
        ~Lease() {
            m_list.clear();
            --m_owner.m_depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return m_list; }
        std::vector<T>* operator->() { return &m_list; }

    private:
        ScratchLists& m_owner;
        std::vector<T>& m_list;
    };

    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Acquire() {
        if (m_depth == m_lists.size()) m_lists.emplace_back();  // a deque: earlier lists stay put
        return m_lists[m_depth++];
    }
    std::deque<std::vector<T>> m_lists;
    std::size_t m_depth = 0;
};

}  // namespace wr
