#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>

#include <array>
#include <cstdint>

namespace VL_RESULT {

// "%.<decimals>f" of `value` as the platform formatter writes it (the Windows C runtime's
// digits: 17 significant ones, ties rounded away from zero), without parsing a format or
// building temporary texts: the result grid and the sheets write hundreds of thousands of
// these. Values that are no numbers, and unusually large values or precisions, go through
// the platform formatter itself.
LEDGERBOOK_EXPORT void AppendFixed(QString& out, double value, int decimals);
LEDGERBOOK_EXPORT QString FixedText(double value, int decimals);
// The same with trailing zeros after the point removed, and the point when nothing follows it.
LEDGERBOOK_EXPORT QString TrimmedFixedText(double value, int decimals);

// Number texts kept per value and form: a grid or sheet writes hundreds of thousands of
// lengths, counts and amounts, most of them repeated. A table of fixed size, where a newer
// text takes the place of an older one that lands in the same slot; one per thread.
class LEDGERBOOK_EXPORT CNumberTexts {
public:
    enum class Form { Fixed, Trimmed, General };

    static CNumberTexts& ForThisThread();

    // FixedText, TrimmedFixedText, or "%g" (decimals unused) of the value.
    const QString& Get(double value, int decimals, Form form);

private:
    CNumberTexts() = default;

    static constexpr int kSlotBits = 12;
    struct Slot {
        std::uint64_t bits = 0;
        int decimals = 0;
        Form form = Form::Fixed;
        bool used = false;
        QString text;
    };
    std::array<Slot, std::size_t {1} << kSlotBits> m_slots;
};

} // namespace VL_RESULT
