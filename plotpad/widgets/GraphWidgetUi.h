#pragma once

#include "plotpad/model/GraphUi.h"

#include <memory>

class CGridTitleTip;
class QWidget;

// The drawing's dialogs as real dialogs, and its tip as the title tip over the window.
class CGraphWidgetUi : public IGraphUi {
public:
    explicit CGraphWidgetUi(QWidget* window);
    ~CGraphWidgetUi() override;

    bool EditLineStyle(int& width, UI::COLORREF& colour, int& style) override;
    bool EditVariable(QString& name, QString& comment) override;
    bool EditText(QString& text) override;
    bool EditValue(double& value) override;
    void ShowTip(const QRect& rect, const QString& text, int xOffset, const UI::LOGFONTW& font) override;
    QString ChooseFile(const FileChoice& choice) override;

    // Made in run mode only.
    void CreateTip();
    CGridTitleTip* tip() const { return m_tip.get(); }

private:
    QWidget* m_window;
    std::unique_ptr<CGridTitleTip> m_tip;
};
