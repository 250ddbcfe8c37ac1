/*
 * Serves the node clipboard from Qt's system clipboard, one MIME type at a time, and installs
 * itself as the default while static objects are being built. Reads and writes share one lookup,
 * so without a QGuiApplication reads come back empty and writes do nothing.
 */
#include "ledgerbook/model/clipboard/ClipboardAccess.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The system clipboard; without a QGuiApplication there is none, and the node clipboard
// then holds nothing.
class QtClipboardAccess final : public IClipboardAccess {
public:
    bool HasFormat(const QString& mimeType) const override
    {
        const QMimeData* data = clipboard() ? clipboard()->mimeData() : nullptr;
        return data && data->hasFormat(mimeType);
    }
    QByteArray Data(const QString& mimeType) const override
    {
        const QMimeData* data = clipboard() ? clipboard()->mimeData() : nullptr;
        return data ? data->data(mimeType) : QByteArray();
    }
    void SetData(const QString& mimeType, const QByteArray& bytes) override
    {
        if (QClipboard* board = clipboard()) {
            // Not deleted here: setMimeData takes ownership.
            auto* data = new QMimeData;
            data->setData(mimeType, bytes);
            board->setMimeData(data);
        }
    }

private:
    static QClipboard* clipboard()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    }
};

QtClipboardAccess systemClipboard;
// The comma expression runs the call as a static initialiser; it stays below systemClipboard,
// whose address it hands out.
[[maybe_unused]] const bool installed = (CLedgerbookClipFormat::SetDefaultClipboard(&systemClipboard), true);

} // namespace
