#pragma once

#include "plotpad/model/GraphLayer.h"
#include "plotpad/model/GraphObjStore.h"

#include <QPoint>
#include <QString>
#include <memory>

class CGraphMouseCtx;
class IGraphUi;
class INameValMap;

// One parametric drawing: its layers, its objects (unselected and selected), the
// background picture, the file it belongs to and whether it changed since. Drawings have
// no undo; the modified flag only prompts for saving.
class CGraphDoc {
public:
    CGraphDoc();
    ~CGraphDoc();
    CGraphDoc(const CGraphDoc&) = delete;
    CGraphDoc& operator=(const CGraphDoc&) = delete;

    // The dialogs of the file commands and of the objects; not owned. Without one, every
    // dialog counts as cancelled.
    void SetUi(IGraphUi* ui) { m_ui = ui; }

    void Draw(CGraphDC& dc);
    // The .pld content. Loading builds a new drawing apart and replaces the current one only
    // when everything was read; otherwise it throws (CArchiveException) and nothing changed.
    void Serialize(platform::CArchive& ar);
    void ClearContent();

    // Asks to save a modified drawing first; Cancel, or a save that was cancelled, stops it
    // (false). An empty path asks for a file. A file that cannot be opened gives an empty
    // drawing under that path; content that cannot be read leaves drawing, path and flag as
    // they were. `error` says what failed and, for content, at which byte.
    bool Open(const QString& path, QString* error = nullptr);
    bool New();
    // Saves a modified drawing (asking for a file when it has none); the flag clears only
    // when the drawing was written. A file that cannot be written throws std::overflow_error
    // with the ANSI text "打开 %s 出错(CFileException错误号= %i)" followed by "：<reason>。"
    // (磁盘空间不足, 没有写入权限, ...), file, path and flag untouched.
    bool SaveIfModified();
    // When the editor closes: asks whether to save a modified drawing.
    void PromptSave();

    CShowObj* AddObject(std::unique_ptr<CShowObj> object);
    void Select(CShowObj* object, bool add);
    void SelectAll();
    // The selection to the clipboard; whether it got there.
    bool Copy();
    // Deletes the selection only when it reached the clipboard.
    bool Cut();
    // Whether objects were pasted; the drawing counts as modified in any case.
    bool Paste();
    // Whether a picture file was chosen.
    bool ChooseBackground();

    // Selection, hit testing and snapping.
    CShowObj* ObjectAt(QPoint point) const;
    CShowObj* UnselectedObjectAt(QPoint point) const;
    bool IsOnSelectedHandle(QPoint point) const;
    bool IsSelected(const CShowObj* object) const { return m_store->m_selected.Contains(object); }
    struct NearHandle {
        QPoint offset;
        QPoint position;
    };
    // The first handle within reach of the point, from the list's last object to its
    // first; an offset of (0, 0) means none (a handle exactly under the point too).
    static NearHandle HandleNear(const CShowObjCps& list, QPoint point);
    void UpdateHotPoint(QPoint point, CGraphMouseCtx& context) const;
    // Moves the selection by `offset`, enlarged by a snap onto an unselected handle.
    void MoveSelection(CGraphMouseCtx& context, QPoint& offset);
    // Moves the selected handles under `from` to `to`, which a snap may change.
    void MoveHandles(CGraphMouseCtx& context, QPoint from, QPoint& to);
    void EditPropertiesAt(QPoint point);
    void EditValueAt(QPoint point, INameValMap* map);
    void HoverAt(QPoint point, CGraphMouseCtx& context);
    void RefreshValues(INameValMap* map);

    const QString& GetPathName() const { return m_strPath; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const CGraphLayerArray& layers() const { return *m_layers; }
    CGraphObjStoreV2& store() const { return *m_store; }

    // The offset of the next paste, shared by every drawing of the process.
    static int pasteOffset();
    static void setPasteOffset(int offset);
    // The MIME type that carries the drawing clipboard format.
    static QString clipboardMimeType();
    // The bytes of a list of objects as the clipboard carries them.
    static QByteArray objectsToBytes(CShowObjCps& objects);
    // Reads clipboard bytes into `objects`; throws on damaged bytes.
    static void objectsFromBytes(const QByteArray& bytes, CShowObjCps& objects);

private:
    enum class SaveAnswer { Saved, NotSaved, Stop };
    SaveAnswer askToSave(bool allowCancel);
    // The open or save dialog of drawing files; empty when cancelled.
    QString choosePldFile(bool open) const;
    // Writes the drawing, asking for a path when it has none; false when cancelled.
    bool save();
    void writeFile(const QString& path);

    QString m_strPath;
    bool m_bModified = false;
    std::unique_ptr<CGraphLayerArray> m_layers;
    std::unique_ptr<CGraphObjStoreV2> m_store;
    IGraphUi* m_ui = nullptr;
};
