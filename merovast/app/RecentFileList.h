#pragma once

#include <QStringList>

namespace merovast {

// The four most recent project files, newest first, kept in the application profile under
// "Recent File List" ("File1" to "File4").
class CRecentFileList {
public:
    static constexpr int kSize = 4;

    void ReadList();
    void WriteList() const;
    // Puts the file first; the same file (by its absolute path) is not listed twice.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& GetFiles() const { return m_files; }

private:
    QStringList m_files;
};

} // namespace merovast
