#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <vector>

namespace mat_grade {

// A steel grade by name. One object per name lives until the end of the process, so
// callers keep plain pointers and compare them.
class IRONCAT_EXPORT F_MatGrade {
public:
    virtual ~F_MatGrade();
    F_MatGrade(const F_MatGrade&) {}
    F_MatGrade& operator=(const F_MatGrade&) { return *this; }

    // Never null; "空" is the empty name.
    static const F_MatGrade* Find(const QString& name);
    virtual const QString GetName() const;

protected:
    F_MatGrade() = default;
};

// The grades of "SteelGrade.ini" of the system folder, then of the user folder.
class IRONCAT_EXPORT F_MatGradeLib {
public:
    static F_MatGradeLib& GetObj();

    // Appends the codes (GetSymbols) or the names (GetTypes) of both lists, system first.
    void GetSymbols(std::vector<QString>& codes) const;
    void GetTypes(std::vector<QString>& names) const;
    // The grade dialog; the new grade's code, or empty when cancelled.
    QString ShowAddDlg();
    // Reads both files again (tests).
    void Reload();

    // One grade list file: its path and its codes and names in file order.
    struct GradeFile {
        QString path;
        std::vector<QString> codes;
        std::vector<QString> names;
        void Read();
    };

private:
    F_MatGradeLib();
    bool Holds(const QString& name, const QString& code) const;

    GradeFile m_system;
    GradeFile m_user;
};

} // namespace mat_grade
