#pragma once

#include "tallysheet/tip/ShowTipText.h"

#include <QPointer>
#include <QString>
#include <vector>

#include <QWidget>

// The tip lists of the result grid's section type, specification and grade cells. The typed
// text is a code: a line lists the entries whose code starts with it (case-sensitive), code
// first; adding an entry opens the material library's dialog and answers the new code.

// Section types of the joined material library, "%-4s%s" (symbol, type name); a symbol of four
// characters or more is still followed by a space, so that choosing the line gives the name.
class CTypeTipText : public CShowTipText {
public:
    void FillTipLines(std::vector<QString>& lines) override;
    void FillTipSymbols(std::vector<QString>& lines) override;
    QString AddByDialog(QWidget* parent) override;
};

// Specifications of the section type given as the extra text; none without a type.
class CSpecTipText : public CShowTipText {
public:
    // The window the add dialog is shown over.
    void SetDialogParent(QWidget* parent) { m_parent = parent; }

    void FillTipLines(std::vector<QString>& lines) override;
    void FillTipSymbols(std::vector<QString>& lines) override;
    QString AddByDialog(QWidget* parent) override;

private:
    QPointer<QWidget> m_parent;
};

// Steel grades, laid out as the section types (symbol, grade name); read once, and again after a
// grade was added.
class CGradeTipText : public CShowTipText {
public:
    CGradeTipText();

    void FillTipLines(std::vector<QString>& lines) override;
    void FillTipSymbols(std::vector<QString>& lines) override;
    QString AddByDialog(QWidget* parent) override;

private:
    void Read();

    std::vector<QString> m_symbols;
    std::vector<QString> m_names;
};
