#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QStringList>

// The parameter grid of the parameter pane as the model sees it; the window side wraps its
// result grid in this.
class LEDGERBOOK_EXPORT IParamGridView {
public:
    virtual ~IParamGridView();
    virtual bool HasWindow() const = 0;
    // Rows including the head row.
    virtual void SetRowCount(int rows) = 0;
    virtual void FillText(const QStringList& cells, int row, int col) = 0;
    virtual void Repaint() = 0;
};
