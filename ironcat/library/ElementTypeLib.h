#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <string>
#include <vector>

namespace VL_MAT {
// A list box that takes texts (the category dialog's list).
class IRONCAT_EXPORT IStringListBox {
public:
    virtual ~IStringListBox();
    virtual void AddString(const QString& text) = 0;
};
} // namespace VL_MAT

// One component-category file, "构件类别.ini", of the system and the user folder.
class IRONCAT_EXPORT CElementTypeLibFile {
public:
    explicit CElementTypeLibFile(const QString& fileName);

    // The categories of both files, sorted, each once.
    void GetTypes(std::vector<QString>& types) const;

private:
    static void GetTypes(const QString& path, std::vector<QString>& types);
    static bool TypeEqual(const QString& a, const QString& b) { return a == b; }
    static void ReduceRepeat(std::vector<QString>& types);

    std::wstring m_fileName;
};

// The component categories, read once.
class IRONCAT_EXPORT CElementTypeLib {
public:
    static CElementTypeLib& Singleton();

    const std::vector<QString>& Types() const { return m_types; }
    // Adds every category, in order, to the list.
    void Fill(VL_MAT::IStringListBox* list) const;
    // Reads the files again (tests).
    void Reload();

private:
    CElementTypeLib();
    std::vector<QString> m_types;
};

namespace singleton {

// The special characters of the grid editor's symbol picker, "字符表.txt" of the user
// folder (copied from the system folder when the user has none).
class IRONCAT_EXPORT kxSymbolTbl {
public:
    static kxSymbolTbl& Singleton();

    // Empty when the file cannot be read; then the next call tries again.
    QString GetSymbolTbl();
    // Forgets the text and copies the file again when missing (tests).
    void Reset();

private:
    kxSymbolTbl();
    static QString GetFileName();
    void Init();
    static QString ReadString(const QByteArray& bytes);

    QString m_text;
};

} // namespace singleton
