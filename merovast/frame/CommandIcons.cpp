/*
 * Gives actions their icons, either from the widget style's standard set or drawn as a white
 * character on a coloured square. SetCommandIcons walks two tables and looks each id up in the
 * caller's hash, so a command without an action is skipped. The pane tab icons come from the same
 * drawing, with the colour that PaneTabColor gives for the tab.
 */
#include "merovast/frame/CommandIcons.h"

#include "merovast/frame/CommandIds.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

namespace merovast {
using namespace cmd;

namespace {

// A rounded square in `color` with one character on it.
QIcon glyph(QChar character, const QColor& color)
{
    QIcon icon;
    // Two sizes are drawn rather than one scaled, which keeps the character sharp in both.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The half-pixel inset keeps the smoothed edge inside the pixmap: at size 16 the square
        // runs from 0.5 to 15.5 with a corner radius of 3.2, and the character is 12 pixels high.
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font = painter.font();
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(character));
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void SetCommandIcons(const QHash<int, QAction*>& actions, const QStyle* style)
{
    const struct {
        int id;
        QStyle::StandardPixmap pixmap;
    } standard[] = {
        {ID_FILE_NEW, QStyle::SP_FileIcon},          {ID_FILE_OPEN, QStyle::SP_DialogOpenButton},
        {ID_FILE_SAVE, QStyle::SP_DialogSaveButton}, {ID_MOVE_UP, QStyle::SP_ArrowUp},
        {ID_MOVE_DOWN, QStyle::SP_ArrowDown},        {ID_DELETE, QStyle::SP_TrashIcon},
        {ID_APP_ABOUT, QStyle::SP_MessageBoxInformation},
    };
    for (const auto& s : standard)
        if (QAction* action = actions.value(s.id))
            action->setIcon(style->standardIcon(s.pixmap));

    // Colour marks the group: cut, copy, paste, undo and redo share one, and so do the two lock
    // commands.
    const QColor edit(0x3b, 0x6e, 0xa5);
    const QColor node(0x2e, 0x8b, 0x57);
    const QColor item(0xc0, 0x7a, 0x12);
    const QColor other(0x6a, 0x5a, 0xcd);
    const struct {
        int id;
        char16_t character;
        QColor color;
    } glyphs[] = {
        {ID_EDIT_CUT, u'剪', edit},          {ID_EDIT_COPY, u'复', edit},    {ID_EDIT_PASTE, u'贴', edit},
        {ID_EDIT_UNDO, u'撤', edit},         {ID_EDIT_REDO, u'重', edit},    {ID_NEW_FOLDER, u'夹', node},
        {ID_NEW_ELEMENT, u'构', node},       {ID_NEW_RESULT, u'增', item},   {ID_INSERT_RESULT, u'插', item},
        {ID_LOCK, u'锁', item},              {ID_UNLOCK, u'解', item},       {ID_SKETCH_CALCULATOR, u'算', other},
        {ID_FILE_PRINT, u'印', other},       {ID_PREVIEW_ALL, u'览', other},
    };
    // No id stands in both tables, so this loop replaces no standard icon set above.
    for (const auto& g : glyphs)
        if (QAction* action = actions.value(g.id))
            action->setIcon(glyph(QChar(g.character), g.color));
}

// Tab 2 has no case of its own; it takes the default.
QColor PaneTabColor(int tab)
{
    switch (tab) {
    case 0: return QColor(0x1f, 0x77, 0xb4);
    case 1: return QColor(0xd6, 0x60, 0x1a);
    default: return QColor(0x2c, 0x8c, 0x7c);
    }
}

QIcon PaneTabIcon(int tab)
{
    static const char16_t characters[] = {u'属', u'汇', u'参'};
    // The clamp keeps the index within the three characters: tab 5 reads the third, and
    // PaneTabColor's default gives the colour that goes with it.
    return glyph(QChar(characters[std::clamp(tab, 0, 2)]), PaneTabColor(tab));
}

} // namespace merovast
