/*
 * Gives a label and a line edit a common ShowText, so code that holds an ITextShow can set the
 * text without knowing which widget is behind it. The Qt class comes first among the bases, as moc
 * requires.
 */
#pragma once

#include "corestone/CorestoneExport.h"

#include <QLabel>
#include <QLineEdit>

namespace UI {

class CORESTONE_EXPORT ITextShow {
public:
    virtual ~ITextShow() = default;
    virtual void ShowText(const QString& text) = 0;
};

class CORESTONE_EXPORT vlStaticCtrl : public QLabel, public ITextShow {
    Q_OBJECT
public:
    explicit vlStaticCtrl(QWidget* parent = nullptr) : QLabel(parent) {}
    void ShowText(const QString& text) override { setText(text); }
};

class CORESTONE_EXPORT vlEditCtrl : public QLineEdit, public ITextShow {
    Q_OBJECT
public:
    explicit vlEditCtrl(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void ShowText(const QString& text) override { setText(text); }
};

} // namespace UI
