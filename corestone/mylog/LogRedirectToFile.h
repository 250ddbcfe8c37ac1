#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <iosfwd>
#include <memory>

namespace mylog {

// Owns the file stream the ACE logger writes the lines to.
class CORESTONE_EXPORT CLogRedirectToFile {
public:
    static CLogRedirectToFile& Singleton();

    // Moving hands the stream over; the source keeps none.
    CLogRedirectToFile(CLogRedirectToFile&& other) noexcept;
    CLogRedirectToFile& operator=(CLogRedirectToFile&& other) noexcept;
    CLogRedirectToFile(const CLogRedirectToFile&) = delete;
    CLogRedirectToFile& operator=(const CLogRedirectToFile&) = delete;
    // Detaches the stream from the logger, then closes it.
    ~CLogRedirectToFile();

    // Appends the logger's lines to `path` (created when missing), in place of the file
    // held before. A file that cannot be opened loses the lines without notice.
    void Init(const QString& path);

private:
    CLogRedirectToFile();

    std::unique_ptr<std::ofstream> m_stream;
};

} // namespace mylog
