#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/file/WriteError.h"

#include <QByteArray>
#include <QString>

namespace myfile {

// A small text file in the ANSI code page that holds one word.
class CORESTONE_EXPORT CMyTxtFile {
public:
    explicit CMyTxtFile(const QString& path);

    // The first word of the file (white space skipped before it, ended by white space or
    // the end); empty when the file is missing.
    QString ReadW();

private:
    friend class CTxtRdWtAtExeDir;

    QByteArray Read();
    // Replaces the file's content with `text`, unchanged; false with `error` when it cannot
    // be written, the old content kept.
    bool Write(const QByteArray& text, platform::WriteError* error = nullptr);
    QString GetPath() const;

    QString m_path;
};

// A small text file in the program folder; `name` starts with '/'.
class CORESTONE_EXPORT CTxtRdWtAtExeDir {
public:
    explicit CTxtRdWtAtExeDir(const QString& name);
    virtual ~CTxtRdWtAtExeDir();

    QString ReadW();
    // Stores `text` in the ANSI code page; false with `error` when it cannot be written.
    bool Write(const QString& text, platform::WriteError* error = nullptr);

private:
    QString GetPath() const;

    QString m_name;
};

} // namespace myfile
