#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class CGraphDoc;
class CGraphToolMgr;
class CGraphWidgetUi;
class CNameValHolder;
class INameValMap;

// The window that shows one drawing and turns mouse and keys into edits, through the
// current tool. Editing mode (the editor) or run mode (a host's run-time control) is fixed
// at construction: run mode has the tip and refuses every key that would change the drawing.
class vlGraphCtrl : public QWidget {
    Q_OBJECT
public:
    explicit vlGraphCtrl(bool editing);
    ~vlGraphCtrl() override;

    // Becomes a child of `parent` over `rect` (client coordinates) with the control id.
    bool CreateInRect(QWidget* parent, int id, const QRect& rect);
    bool IsCreated() const { return m_created; }
    int controlId() const { return m_id; }
    bool isEditing() const { return m_editing; }

    // The select tool becomes current; an empty path asks for a file. Whether a drawing was
    // read; `error` says why not. May throw std::overflow_error when saving the old one fails.
    bool Load(const QString& path, QString* error = nullptr);
    void RegisterTools(const QStringList& names, const QString* current);
    void SetTool(const QString& name);
    void SetHolder(CNameValHolder* holder);
    void RefreshValues(INameValMap* map);

    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    bool New();
    bool SaveIfModified();
    void ChooseBackground();
    // Forgets the hot point and the highlighted object: the objects they point at may be gone.
    void ClearPointer();
    // An empty drawing, for a file that could not be read.
    void ClearDrawing();

    CGraphDoc& document() const { return *m_doc; }
    CGraphToolMgr& toolMgr() const { return *m_tools; }
    CGraphWidgetUi& ui() const { return *m_ui; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const bool m_editing;
    bool m_created = false;
    int m_id = 0;
    std::unique_ptr<CGraphWidgetUi> m_ui;
    std::unique_ptr<CGraphToolMgr> m_tools;
    std::unique_ptr<CGraphDoc> m_doc;
};

// The editor's window, laid over a placeholder of the dialog.
class CEditGraphCtrl : public vlGraphCtrl {
    Q_OBJECT
public:
    CEditGraphCtrl() : vlGraphCtrl(true) {}
    void BindPlaceholder(QWidget* placeholder) { m_placeholder = placeholder; }
    QWidget* placeholder() const { return m_placeholder; }
    bool CreateOverStatic(QWidget* dialog, int id);

protected:
    // Keeps the window over the placeholder when the dialog's layout moves it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect placeholderArea() const;

    QPointer<QWidget> m_placeholder;
};
