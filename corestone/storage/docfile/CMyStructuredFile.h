#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/storage/docfile/IDocFile.h"

#include <QString>
#include <memory>

class I4StreamFile;
class CMyStructuredFileImpl;

namespace db {

// The owner's one object in a named stream of a compound file.
class CORESTONE_EXPORT CMyStructuredFile : public IDocFile {
public:
    CMyStructuredFile(I4StreamFile* owner, const QString& path);
    CMyStructuredFile(CMyStructuredFile&& other) noexcept;
    CMyStructuredFile& operator=(CMyStructuredFile&& other) noexcept;
    ~CMyStructuredFile() override;

    // False when there is no compound file or no such stream; throws std::overflow_error
    // ("打开内部文件失败！") when the stream is damaged or holds another class.
    bool Load() override;
    // Creates the compound file when needed; false when it cannot be opened, made or
    // written (the file on disk then keeps its previous content). Throws
    // std::overflow_error ("保存内部文件失败！") when the stream cannot be made.
    bool Save() override;
    void SetModifiedFlag(bool modified) override;
    void SetPathName(const QString& path) override;
    void SetCurStreamName(const QString& stream);

private:
    std::unique_ptr<CMyStructuredFileImpl> m_impl;
};

} // namespace db
