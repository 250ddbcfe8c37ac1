#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UI::grid {

// The heights of a grid's rows or the widths of its columns. A line may be marked unmeasured:
// it holds an estimate until its owner measures it. The sum and the prefix sums (a Fenwick
// tree, rebuilt lazily after an insertion or removal) count estimates as sizes, so the scroll
// range and the line at a scroll position cost the same however many lines there are.
class CGridLineSizes {
public:
    std::size_t size() const { return m_sizes.size(); }
    std::size_t capacity() const { return m_sizes.capacity(); }
    void reserve(std::size_t count) { m_sizes.reserve(count); }
    bool empty() const { return m_sizes.empty(); }

    // The size, or the estimate of an unmeasured line.
    unsigned operator[](std::size_t line) const { return m_sizes[line] & SizeMask; }
    bool isUnmeasured(std::size_t line) const { return m_sizes[line] & Unmeasured; }
    std::size_t unmeasuredCount() const { return m_unmeasured; }
    std::int64_t total() const { return m_total; }

    // Stores a measured size.
    void set(std::size_t line, unsigned size) { store(line, size & SizeMask); }
    // Marks the line unmeasured with an estimate of its size.
    void setUnmeasured(std::size_t line, unsigned estimate) { store(line, (estimate & SizeMask) | Unmeasured); }

    // A whole entry, mark included, for moving lines about.
    unsigned entry(std::size_t line) const { return m_sizes[line]; }
    void setEntry(std::size_t line, unsigned entry) { store(line, entry); }

    void push_back(unsigned size)
    {
        m_sizes.push_back(size & SizeMask);
        m_total += size & SizeMask;
        m_treeValid = false;
    }
    // Appends count lines of one measured size.
    void append(std::size_t count, unsigned size)
    {
        m_sizes.resize(m_sizes.size() + count, size & SizeMask);
        m_total += static_cast<std::int64_t>(count) * (size & SizeMask);
        m_treeValid = false;
    }
    void insert(std::size_t at, unsigned size)
    {
        m_sizes.insert(m_sizes.begin() + static_cast<std::ptrdiff_t>(at), size & SizeMask);
        m_total += size & SizeMask;
        m_treeValid = false;
    }
    void erase(std::size_t at)
    {
        forget(m_sizes[at]);
        m_sizes.erase(m_sizes.begin() + static_cast<std::ptrdiff_t>(at));
        m_treeValid = false;
    }
    // Lines of one measured size inserted at the places they are to have, ascending and
    // distinct, in one pass.
    void insert(const std::vector<int>& at, unsigned size)
    {
        if (at.empty())
            return;
        std::vector<unsigned> merged;
        merged.reserve(m_sizes.size() + at.size());
        std::size_t old = 0;
        for (const int place : at) {
            while (old < m_sizes.size() && merged.size() < static_cast<std::size_t>(place))
                merged.push_back(m_sizes[old++]);
            merged.push_back(size & SizeMask);
        }
        merged.insert(merged.end(), m_sizes.begin() + static_cast<std::ptrdiff_t>(old), m_sizes.end());
        m_sizes = std::move(merged);
        m_total += static_cast<std::int64_t>(at.size()) * (size & SizeMask);
        m_treeValid = false;
    }
    // The lines at these places (ascending and distinct) taken out, in one pass.
    void erase(const std::vector<int>& lines)
    {
        if (lines.empty())
            return;
        std::size_t kept = 0;
        std::size_t next = 0;
        for (std::size_t line = 0; line < m_sizes.size(); ++line) {
            if (next < lines.size() && static_cast<std::size_t>(lines[next]) == line) {
                forget(m_sizes[line]);
                ++next;
            } else {
                m_sizes[kept++] = m_sizes[line];
            }
        }
        m_sizes.resize(kept);
        m_treeValid = false;
    }
    void resize(std::size_t count, unsigned size = 0)
    {
        while (m_sizes.size() > count) {
            forget(m_sizes.back());
            m_sizes.pop_back();
        }
        if (m_sizes.size() < count)
            append(count - m_sizes.size(), size);
        m_treeValid = false;
    }
    void clear()
    {
        m_sizes.clear();
        m_total = 0;
        m_unmeasured = 0;
        m_treeValid = false;
    }

    // The sum of the sizes of the lines before line.
    std::int64_t prefix(std::size_t line) const
    {
        validateTree();
        std::int64_t sum = 0;
        for (std::size_t i = line; i > 0; i &= i - 1)
            sum += m_tree[i];
        return sum;
    }
    // The first line at or after which the lines from the start sum to at least offset: the
    // smallest n with prefix(n) >= offset, size() when none.
    std::size_t lineReaching(std::int64_t offset) const
    {
        if (offset <= 0)
            return 0;
        validateTree();
        std::size_t pos = 0;
        std::int64_t below = 0;
        std::size_t step = 1;
        while (step * 2 <= m_sizes.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step <= m_sizes.size() && below + m_tree[pos + step] < offset) {
                pos += step;
                below += m_tree[pos];
            }
        }
        return pos + 1 <= m_sizes.size() ? pos + 1 : m_sizes.size();
    }

private:
    static constexpr unsigned Unmeasured = 0x80000000u;
    static constexpr unsigned SizeMask = ~Unmeasured;

    void store(std::size_t line, unsigned entry)
    {
        const unsigned old = m_sizes[line];
        forget(old);
        m_sizes[line] = entry;
        m_total += entry & SizeMask;
        if (entry & Unmeasured)
            ++m_unmeasured;
        if (m_treeValid) {
            const std::int64_t delta = static_cast<std::int64_t>(entry & SizeMask) - static_cast<std::int64_t>(old & SizeMask);
            for (std::size_t i = line + 1; i < m_tree.size(); i += i & (~i + 1))
                m_tree[i] += delta;
        }
    }
    void forget(unsigned entry)
    {
        m_total -= entry & SizeMask;
        if (entry & Unmeasured)
            --m_unmeasured;
    }
    void validateTree() const
    {
        if (m_treeValid)
            return;
        m_tree.assign(m_sizes.size() + 1, 0);
        for (std::size_t i = 1; i < m_tree.size(); ++i) {
            m_tree[i] += m_sizes[i - 1] & SizeMask;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent < m_tree.size())
                m_tree[parent] += m_tree[i];
        }
        m_treeValid = true;
    }

    std::vector<unsigned> m_sizes;
    std::int64_t m_total = 0;
    std::size_t m_unmeasured = 0;
    mutable std::vector<std::int64_t> m_tree;
    mutable bool m_treeValid = false;
};

} // namespace UI::grid
