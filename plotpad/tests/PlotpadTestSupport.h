#pragma once

#include "plotpad/model/GraphUi.h"

#include "include/INameValMap.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <functional>

class CGraphDoc;

namespace plotpadtest {

// Answers the drawing's dialogs from its fields and records what was asked.
class FakeGraphUi : public IGraphUi {
public:
    bool EditLineStyle(int& width, UI::COLORREF& colour, int& style) override;
    bool EditVariable(QString& name, QString& comment) override;
    bool EditText(QString& text) override;
    bool EditValue(double& value) override;
    void ShowTip(const QRect& rect, const QString& text, int xOffset, const UI::LOGFONTW& font) override;
    QString ChooseFile(const FileChoice& choice) override;

    bool confirm = true;
    int width = 3;
    UI::COLORREF colour = 0x00112233;
    int style = 1;
    QString name = QStringLiteral("L");
    QString comment = QStringLiteral("长度");
    QString text = QStringLiteral("新文本");
    double value = 2.50;
    double offeredValue = -1; // what the value dialog was opened with
    QStringList files;       // answers of ChooseFile, first first; empty = cancel
    QList<FileChoice> fileChoices;
    struct Tip {
        QRect rect;
        QString text;
        int xOffset = 0;
    };
    QList<Tip> tips;
};

class FakeMap : public INameValMap {
public:
    bool IsVarExist(const QString& name) const override { return values.contains(name); }
    QString GetVarVal(const QString& name) const override { return values.value(name); }
    void SetVarVal(const QString& name, const QString& value) override
    {
        values[name] = value;
        sets.append(name + u'=' + value);
    }
    QMap<QString, QString> values;
    QStringList sets;
};

QByteArray fromHex(const char* spaced);
// The drawing's bytes as Serialize writes them.
QByteArray documentBytes(CGraphDoc& doc);
// Loads bytes through Serialize; the failure text, or empty on success.
QString loadBytes(CGraphDoc& doc, const QByteArray& bytes);
// The document painted on a black image.
QImage render(CGraphDoc& doc, QSize size = QSize(200, 150));
// How many pixels of `area` have the colour.
int countColour(const QImage& image, QRgb colour, QRect area);

// The pure colours the drawing tests probe pixels for.
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kWhite = qRgb(255, 255, 255);
inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);
// Fixes the picture's fill colour, which otherwise follows the system palette.
void fixFill(CGraphDoc& doc, UI::COLORREF fill = 0x00C0C0C0);

} // namespace plotpadtest
