/*
 * Supplies the provider's defaulted special members and a do-nothing provider that callers reach
 * only through Empty().
 */
#include "tallysheet/tip/ShowTipText.h"

CShowTipText::CShowTipText() = default;
CShowTipText::~CShowTipText() = default;
CShowTipText::CShowTipText(const CShowTipText&) = default;
CShowTipText& CShowTipText::operator=(const CShowTipText&) = default;

namespace {

class CEmptyShowTipText final : public CShowTipText {
public:
    void FillTipLines(std::vector<QString>&) override {}
    void FillTipSymbols(std::vector<QString>&) override {}
    QString AddByDialog(QWidget*) override { return {}; }
};

} // namespace

CShowTipText& CShowTipText::Empty()
{
    // Built on the first call and shared by every caller, so a string set on it remains for the
    // next.
    static CEmptyShowTipText empty;
    return empty;
}
