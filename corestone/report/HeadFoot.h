#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/report/ReportSettingFile.h"

#include <QString>
#include <memory>
#include <vector>

class QLineEdit;

namespace report {

class CPrintCanvas;

// One text of a page header or footer, kept with its variables unexpanded.
class CORESTONE_EXPORT CHeadFootItem {
public:
    explicit CHeadFootItem(const QString& text = QString());
    virtual ~CHeadFootItem();

    virtual void Load(CReportSettingFile* file) = 0;
    // The expanded text with its top edge at y, placed between left and right.
    virtual void Draw(CPrintCanvas* dc, int left, int right, int y) = 0;
    virtual void Save(CReportSettingFile* file) = 0;
    // toWindow puts the text into the edit; otherwise the edit's text replaces it as typed.
    virtual bool Exchange(QLineEdit* edit, bool toWindow);

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }

protected:
    QString m_text;
};

// A header or footer text at its place, stored under its text type. A text with a default
// keeps it while the settings file holds nothing for it.
class CORESTONE_EXPORT CHeadFootText : public CHeadFootItem {
public:
    enum Place { Left, Middle, Right };

    CHeadFootText(CReportSettingFile::TextType type, Place place, const QString& defaultText = QString());

    void Load(CReportSettingFile* file) override;
    void Draw(CPrintCanvas* dc, int left, int right, int y) override;
    void Save(CReportSettingFile* file) override;

private:
    CReportSettingFile::TextType m_type;
    Place m_place;
    bool m_hasDefault;
};

// A separator line with three texts (left, middle, right), at a depth in millimetres from
// the top or the bottom of the printable area.
class CORESTONE_EXPORT CHeadFootBand {
public:
    virtual ~CHeadFootBand();

    void Load(CReportSettingFile* file);
    void Save(CReportSettingFile* file);
    // Between x = left and x = right on a page pageHeight high (0.01 mm).
    virtual void Draw(CPrintCanvas* dc, int left, int right, int pageHeight) = 0;

    CHeadFootItem& Item(int place) { return *m_items.at(place); }
    int LineY(int pageHeight) const;

protected:
    CHeadFootBand() = default;
    void drawBand(CPrintCanvas* dc, int left, int right, int lineY, int textY);

    std::vector<std::unique_ptr<CHeadFootItem>> m_items;
    double m_depth = 13.0;
    bool m_fromTop = true;
};

class CORESTONE_EXPORT CPageHead : public CHeadFootBand {
public:
    CPageHead();
    void Draw(CPrintCanvas* dc, int left, int right, int pageHeight) override;
};

class CORESTONE_EXPORT CPageFoot : public CHeadFootBand {
public:
    CPageFoot();
    void Draw(CPrintCanvas* dc, int left, int right, int pageHeight) override;
};

} // namespace report
