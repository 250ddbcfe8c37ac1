#pragma once

#include "traitboard/TraitboardExport.h"
#include "traitboard/model/PropInfo.h"
#include "traitboard/model/PropertyHost.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class EPropGrid;
class QFrame;
class QLabel;

// The property control: the grid of a host's rows and, under it, a pane with the comment of
// the current row. A committed change goes to the host and, once the host has taken it, to
// the listener. Host and listener are borrowed; a host destroyed while shown detaches itself.
class TRAITBOARD_EXPORT EPropCtrl : public QWidget, private IPropertyHostWatcher {
    Q_OBJECT
public:
    explicit EPropCtrl(QWidget* parent = nullptr);
    ~EPropCtrl() override;

    // Shows the host's rows; null shows none.
    void SetPropertyHost(IPropertyHost* host);
    IPropertyHost* GetPropertyHost() const { return m_host; }
    void SetPropertyChangeListener(IPropertyChangeListener* listener);

    void EnableCommentPane(bool enable);
    bool IsCommentPaneEnabled() const { return m_commentEnabled; }

    EPropGrid& Grid() const { return *m_grid; }
    QLabel& CommentTitle() const { return *m_commentTitle; }
    QLabel& CommentText() const { return *m_commentText; }

private:
    void PropertyHostDestroyed() override;
    void reload(int current);
    void showComment(int row);
    void commitText(int row, const QString& text);
    void openCallback(int row);
    void applyChange(int row, const QString& value);

    EPropGrid* m_grid;
    QFrame* m_commentPane;
    QLabel* m_commentTitle;
    QLabel* m_commentText;
    bool m_commentEnabled = false;
    IPropertyHost* m_host = nullptr;
    IPropertyChangeListener* m_listener = nullptr;
    // The rows as the host last gave them; the grid shows these.
    std::vector<CPropInfo> m_rows;
    // Counts host changes, so that a callback's answer never lands on the rows of another host.
    std::uint64_t m_hostGeneration = 0;
};
