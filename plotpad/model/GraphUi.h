#pragma once

#include "platform/gdi/ColorRef.h"
#include "platform/gdi/LogFont.h"

#include <QRect>
#include <QString>

// A file dialog as the drawing asks for it (MFC's CFileDialog arguments).
struct FileChoice {
    bool open = true;
    QString defaultExtension;
    QString initialName;
    // MFC's form: "description|patterns|...||".
    QString filter;
    bool mustExist = false;
    bool overwritePrompt = false;
};

// The dialogs and the tip a drawing needs, implemented by the window layer (tests use a
// fake). Every dialog answers true only when the user confirmed it, and then leaves the
// new values in its arguments; a cancelled one changes nothing.
class IGraphUi {
public:
    virtual ~IGraphUi() = default;
    // The property sheet with the line page: width 1..20, colour, style index (0 solid, 1 dashed).
    virtual bool EditLineStyle(int& width, UI::COLORREF& colour, int& style) = 0;
    // The property sheet with the variable page.
    virtual bool EditVariable(QString& name, QString& comment) = 0;
    // The text dialog; it refuses an empty text.
    virtual bool EditText(QString& text) = 0;
    // The value dialog; it accepts numbers only.
    virtual bool EditValue(double& value) = 0;
    // The title tip of the drawing window over `rect`, shifted right by `xOffset`.
    virtual void ShowTip(const QRect& rect, const QString& text, int xOffset, const UI::LOGFONTW& font) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString ChooseFile(const FileChoice& choice) = 0;
};
