#pragma once

#include "corestone/CorestoneExport.h"

#include <QMetaObject>
#include <QObject>
#include <type_traits>

class QWidget;

namespace UI {

class TWndClass;

// What a frame hands to every window it has made: the document the views show and the class
// of the view being made.
struct CCreateContext {
    QObject* m_pCurrentDoc = nullptr;
    const TWndClass* m_pNewViewClass = nullptr;
};

// A window class the layout framework can make by itself: its meta-object, by which kinds are
// told apart, and a maker. A class with a constructor taking the create context gets it.
class CORESTONE_EXPORT TWndClass {
public:
    using Maker = QWidget* (*)(CCreateContext*);

    TWndClass(const QMetaObject* meta, Maker maker)
        : m_meta(meta)
        , m_maker(maker)
    {
    }

    template <class W>
    static const TWndClass* of()
    {
        static const TWndClass cls(&W::staticMetaObject, [](CCreateContext* context) -> QWidget* {
            if constexpr (std::is_constructible_v<W, CCreateContext*>)
                return new W(context);
            else
                return new W();
        });
        return &cls;
    }

    QWidget* CreateObject(CCreateContext* context) const { return m_maker ? m_maker(context) : nullptr; }
    const QMetaObject* GetMetaObject() const { return m_meta; }
    bool IsDerivedFrom(const QMetaObject* base) const { return m_meta && m_meta->inherits(base); }
    // A tab window class.
    bool IsTabWindow() const;
    // A view class: a window that is neither a splitter nor a tab window.
    bool IsView() const;

private:
    const QMetaObject* m_meta;
    Maker m_maker;
};

} // namespace UI
