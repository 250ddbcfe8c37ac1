#pragma once

#include "traitboard/TraitboardExport.h"

#include <QString>
#include <utility>

// Opens whatever edits a property row's value (the category row opens a dialog).
class TRAITBOARD_EXPORT IPropInfoCallback {
public:
    // (changed, the new value text) for the row's current value text.
    virtual std::pair<bool, QString> Edit(const QString& currentValue) = 0;
    virtual ~IPropInfoCallback();
};

// One row of the property pane. The callback is borrowed.
class TRAITBOARD_EXPORT CPropInfo {
public:
    enum type { text = 0, number = 1 };

    CPropInfo(const QString& name, const QString& value, const QString& comment, type kind,
              IPropInfoCallback* callback, bool editable);
    // The value shown as "%g".
    CPropInfo(const QString& name, double value, const QString& comment, type kind, bool editable);

    const QString& GetName() const { return m_name; }
    const QString& GetValue() const { return m_value; }
    const QString& GetComment() const { return m_comment; }
    type GetType() const { return m_kind; }
    IPropInfoCallback* GetCallback() const { return m_callback; }
    bool IsEditable() const { return m_editable; }
    void SetValue(const QString& value) { m_value = value; }

private:
    QString m_name;
    QString m_value;
    QString m_comment;
    type m_kind;
    IPropInfoCallback* m_callback;
    bool m_editable;
};
