#pragma once
// A first-in first-out queue of integer pairs (the received NRPNs and volume changes). It grows
// as needed: a long uninterrupted stream cannot overrun it.
#include <deque>
#include <utility>

class ColClass
{
public:
    // Appends the pair (a, b) as the newest.
    void Add(int a, int b) { m_pairs.emplace_back(a, b); }
    // Drops the oldest pair; nothing when empty.
    void Remove()
    {
        if (!m_pairs.empty())
            m_pairs.pop_front();
    }
    int Count() const { return static_cast<int>(m_pairs.size()); }
    // Members of pair i (0 the oldest); i must be below Count().
    int A(int i) const { return m_pairs.at(static_cast<std::size_t>(i)).first; }
    int B(int i) const { return m_pairs.at(static_cast<std::size_t>(i)).second; }
    void clear() { m_pairs.clear(); }

private:
    std::deque<std::pair<int, int>> m_pairs;
};
