#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class CCurNodeProxy;
class IClipboardAccess;

namespace ELEMENT {
class CEleAndRstBase;
}

// Copies folders, components and result rows to the system clipboard and pastes them back,
// also between running instances. What was copied last is kept in a 4-byte shared memory
// word that every instance maps, so menus can enable pasting without opening the clipboard.
class LEDGERBOOK_EXPORT CLedgerbookClipFormat {
public:
    enum Kind : std::uint32_t { kindNone = 0, kindFolder = 1, kindComponent = 2, kindRows = 3 };

    // Made on first use; stored in registry slot 2.
    static CLedgerbookClipFormat& Singleton();
    static QString MimeType();

    // The clipboard the model uses; null: the window side's default, if it installed one.
    static void SetClipboard(IClipboardAccess* clipboard);
    static void SetDefaultClipboard(IClipboardAccess* clipboard);
    // Maps the kind word under another name (tests keep away from running programs).
    static void UseKindWordName(const QByteArray& name);

    virtual bool IsResultOnClipboard() const;
    virtual ~CLedgerbookClipFormat();

    // The shared kind word; kindNone when it could not be mapped.
    std::uint32_t GetKind() const;
    // With `rows` not empty: those rows of the current component, in list order; otherwise
    // the current node with everything below it. False when nothing could be put on the
    // clipboard.
    bool Copy(ELEMENT::CEleAndRstBase* node, const std::vector<unsigned>* rows);
    // Inserts what the clipboard holds at the current node (rows from `row` on, -1: the
    // end). A block that does not read, or a kind that does not fit the current node, changes
    // nothing; a damaged block is reported with "粘贴出错！".
    bool Paste(CCurNodeProxy& proxy, int row);

private:
    CLedgerbookClipFormat();
    void SetKind(std::uint32_t kind);
    IClipboardAccess* Clipboard() const;
};
