#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UI::grid {

// The heights of a grid's rows or the widths of its columns. The sum is kept as the sizes
// change, so the scroll range after a change costs the same however many lines there are.
class CGridLineSizes {
public:
    std::size_t size() const { return m_sizes.size(); }
    std::size_t capacity() const { return m_sizes.capacity(); }
    void reserve(std::size_t count) { m_sizes.reserve(count); }
    bool empty() const { return m_sizes.empty(); }

    unsigned operator[](std::size_t line) const { return m_sizes[line]; }
    std::int64_t total() const { return m_total; }

    void set(std::size_t line, unsigned size)
    {
        m_total += static_cast<std::int64_t>(size) - static_cast<std::int64_t>(m_sizes[line]);
        m_sizes[line] = size;
    }
    void push_back(unsigned size)
    {
        m_sizes.push_back(size);
        m_total += size;
    }
    void insert(std::size_t at, unsigned size)
    {
        m_sizes.insert(m_sizes.begin() + static_cast<std::ptrdiff_t>(at), size);
        m_total += size;
    }
    void erase(std::size_t at)
    {
        m_total -= m_sizes[at];
        m_sizes.erase(m_sizes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void resize(std::size_t count, unsigned size = 0)
    {
        while (m_sizes.size() > count) {
            m_total -= m_sizes.back();
            m_sizes.pop_back();
        }
        if (m_sizes.size() < count) {
            m_total += static_cast<std::int64_t>(count - m_sizes.size()) * size;
            m_sizes.resize(count, size);
        }
    }
    void clear()
    {
        m_sizes.clear();
        m_total = 0;
    }

private:
    std::vector<unsigned> m_sizes;
    std::int64_t m_total = 0;
};

} // namespace UI::grid
