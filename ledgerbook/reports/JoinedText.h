#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// Two texts joined by a separator, recent results kept: the lines of a sheet repeat a few
// specification, grade and coefficient texts, each the shared text of its record. A result
// is found again by where its two parts live, which is cheaper than comparing them; the parts
// are kept, so their addresses cannot be reused by other texts while an entry holds them.
class CJoinedText {
public:
    explicit CJoinedText(QStringView separator = {}) : m_separator(separator.toString()) {}

    // The reference stays valid until the next call.
    const QString& Join(const QString& first, const QString& second)
    {
        const auto a = reinterpret_cast<std::uintptr_t>(first.constData());
        const auto b = reinterpret_cast<std::uintptr_t>(second.constData());
        std::uint64_t mixed = (a ^ (b * 31) ^ static_cast<std::uint64_t>(first.size() << 16 ^ second.size())) *
            0x9E3779B97F4A7C15ull;
        Entry& entry = m_entries[static_cast<std::size_t>(mixed >> (64 - kSlotBits))];
        if (!entry.used || entry.first.constData() != first.constData() || entry.first.size() != first.size() ||
            entry.second.constData() != second.constData() || entry.second.size() != second.size()) {
            entry.first = first;
            entry.second = second;
            entry.joined = first + m_separator + second;
            entry.used = true;
        }
        return entry.joined;
    }

private:
    static constexpr int kSlotBits = 8;
    struct Entry {
        QString first, second, joined;
        bool used = false;
    };
    QString m_separator;
    std::array<Entry, std::size_t {1} << kSlotBits> m_entries;
};
