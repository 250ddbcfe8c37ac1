/*
 * Stores a row's texts and settings; the numeric constructor formats its value and delegates with
 * a null callback.
 */
#include "traitboard/model/PropInfo.h"

#include "platform/text/NumberText.h"

IPropInfoCallback::~IPropInfoCallback() = default;

CPropInfo::CPropInfo(const QString& name, const QString& value, const QString& comment, type kind,
                     IPropInfoCallback* callback, bool editable)
    : m_name(name), m_value(value), m_comment(comment), m_kind(kind), m_callback(callback), m_editable(editable)
{
}

// "%g" keeps at most six significant digits: 2.0 becomes "2".
CPropInfo::CPropInfo(const QString& name, double value, const QString& comment, type kind, bool editable)
    : CPropInfo(name, platform::formatText(u"%g", value), comment, kind, nullptr, editable)
{
}
