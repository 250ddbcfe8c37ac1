#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <QString>

// The system clipboard as the document model uses it: one block of bytes under a MIME type.
// The window side implements it over QClipboard; the model stays free of Qt Gui.
class LEDGERBOOK_EXPORT IClipboardAccess {
public:
    virtual bool HasFormat(const QString& mimeType) const = 0;
    virtual QByteArray Data(const QString& mimeType) const = 0;
    // Replaces the whole clipboard contents.
    virtual void SetData(const QString& mimeType, const QByteArray& bytes) = 0;
    virtual ~IClipboardAccess() = default;
};
