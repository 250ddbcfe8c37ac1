#include "platform/profile/PrivateProfile.h"

#include "platform/file/FileReplacer.h"
#include "platform/file/WriteFailureNotice.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/folders/AppFolders.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::profile {
namespace {

enum class Encoding { Ansi, Utf16 };

struct Line {
    enum class Kind { Other, Section, Key };

    QString text;      // without its line break
    QByteArray raw;    // the bytes read, line break included; empty for a new or changed line
    bool terminated = true;
    Kind kind = Kind::Other;
    QString name;      // section or key name
    QString value;     // value of a key line, blanks trimmed
    bool hasValue = false;
};

struct Document {
    Encoding encoding = Encoding::Ansi;
    QString newline = QStringLiteral("\r\n");
    std::vector<Line> lines;
    QByteArray oddTail; // a last byte of a UTF-16 file that makes no character
};

void classify(Line& line)
{
    line.kind = Line::Kind::Other;
    line.name.clear();
    line.value.clear();
    line.hasValue = false;
    const QString trimmed = line.text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return;
    }
    line.kind = Line::Kind::Key;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0) {
        line.name = trimmed;
        return;
    }
    line.name = trimmed.left(equals).trimmed();
    line.value = trimmed.mid(equals + 1).trimmed();
    line.hasValue = true;
}

Line newLine(const QString& text)
{
    Line line;
    line.text = text;
    classify(line);
    return line;
}

QByteArray encode(const QString& text, Encoding encoding)
{
    if (encoding == Encoding::Ansi)
        return toAnsi(text);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

Document parse(const QByteArray& bytes)
{
    Document doc;
    const bool utf16 = bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE;
    doc.encoding = utf16 ? Encoding::Utf16 : Encoding::Ansi;
    const qsizetype unit = utf16 ? 2 : 1;
    qsizetype pos = utf16 ? 2 : 0;
    bool newlineKnown = false;
    auto isLineFeed = [&](qsizetype at) { return bytes[at] == '\n' && (!utf16 || bytes[at + 1] == 0); };
    auto isReturn = [&](qsizetype at) { return bytes[at] == '\r' && (!utf16 || bytes[at + 1] == 0); };
    const qsizetype end = bytes.size() - (bytes.size() - pos) % unit;
    while (pos < end) {
        qsizetype stop = pos;
        while (stop < end && !isLineFeed(stop))
            stop += unit;
        Line line;
        line.terminated = stop < end;
        const qsizetype next = line.terminated ? stop + unit : end;
        line.raw = bytes.mid(pos, next - pos);
        qsizetype textEnd = stop;
        const bool crlf = textEnd > pos && isReturn(textEnd - unit);
        if (crlf)
            textEnd -= unit;
        if (line.terminated && !newlineKnown) {
            doc.newline = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
            newlineKnown = true;
        }
        if (utf16) {
            QString text(int((textEnd - pos) / 2), Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i)
                text[i] = QChar(char16_t(uchar(bytes[pos + 2 * i]) | (uchar(bytes[pos + 2 * i + 1]) << 8)));
            line.text = text;
        } else {
            line.text = fromAnsi(bytes.constData() + pos, textEnd - pos);
        }
        classify(line);
        doc.lines.push_back(std::move(line));
        pos = next;
    }
    // Kept at the very end, where it cannot shift the characters after it.
    doc.oddTail = bytes.mid(end);
    return doc;
}

// The lines written anew hold characters the ANSI code page lacks.
bool needsUtf16(const Document& doc)
{
    if (doc.encoding == Encoding::Utf16)
        return false;
    for (const Line& line : doc.lines) {
        if (line.raw.isEmpty() && !fitsAnsi(line.text))
            return true;
    }
    return false;
}

// The document as a UTF-16LE file, the other form the Win32 profile functions read and
// write: the lines read keep their text and their own line break.
Document asUtf16(Document doc)
{
    doc.encoding = Encoding::Utf16;
    for (Line& line : doc.lines) {
        if (line.raw.isEmpty())
            continue;
        const QByteArray& raw = line.raw;
        const char* lineBreak = raw.endsWith("\r\n") ? "\r\n" : raw.endsWith('\n') ? "\n" : raw.endsWith('\r') ? "\r" : "";
        line.raw = encode(line.text + QLatin1StringView(lineBreak), Encoding::Utf16);
    }
    return doc;
}

QByteArray serialize(const Document& doc)
{
    if (needsUtf16(doc))
        return serialize(asUtf16(doc));
    QByteArray bytes;
    if (doc.encoding == Encoding::Utf16)
        bytes.append("\xFF\xFE", 2);
    const QByteArray newline = encode(doc.newline, doc.encoding);
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        const bool last = i + 1 == doc.lines.size();
        if (!line.raw.isEmpty()) {
            bytes.append(line.raw);
            if (!line.terminated && !last)
                bytes.append(newline);
        } else {
            bytes.append(encode(line.text, doc.encoding));
            bytes.append(newline);
        }
    }
    bytes.append(doc.oddTail);
    return bytes;
}

// A missing file reads as empty; std::nullopt when it exists but cannot be read, with the
// system's error number in `error`.
std::optional<Document> load(const QString& path, int* error = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Document();
        if (error)
            *error = errno;
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[65536];
    int code = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            code = errno;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    if (code) {
        if (error)
            *error = code;
        return std::nullopt;
    }
    return parse(bytes);
}

Document read(const QString& file)
{
    return load(resolveFileName(file)).value_or(Document());
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of a section: [header, end).
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::vector<SectionRange> findSections(const Document& doc, const QString& name)
{
    std::vector<SectionRange> found;
    const QString wanted = name.trimmed();
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind != Line::Kind::Section || !sameName(doc.lines[i].name, wanted))
            continue;
        std::size_t end = i + 1;
        while (end < doc.lines.size() && doc.lines[end].kind != Line::Kind::Section)
            ++end;
        found.push_back({i, end});
    }
    return found;
}

// The section that reads and writes go to: the first of that name.
std::optional<SectionRange> firstSection(const Document& doc, const QString& name)
{
    const auto all = findSections(doc, name);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

const Line* findKey(const Document& doc, const QString& section, const QString& key)
{
    const QString wanted = key.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    const auto range = firstSection(doc, section);
    if (!range)
        return nullptr;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == Line::Kind::Key && sameName(line.name, wanted))
            return &line;
    }
    return nullptr;
}

// Where a new key goes: after the last line of the section that is not blank.
std::size_t insertionPoint(const Document& doc, const SectionRange& range)
{
    std::size_t at = range.header + 1;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (!doc.lines[i].text.trimmed().isEmpty())
            at = i + 1;
    }
    return at;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Holds an exclusive flock on the file itself. The file is replaced by a rename on every
// write, so after the lock is granted the path must still name the locked file; when it
// does not, another writer got there first and we lock the new file instead. Where no lock
// can be had at all (a new file on a read-only disk, a file system without locks) the change
// goes on without it, and its write tells what the disk refuses.
class FileLock {
public:
    // 0 when the change may go on; else why the file can be neither locked nor written.
    int acquire(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            m_created = false;
            m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (m_fd < 0 && errno == ENOENT) {
                m_fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                m_created = m_fd >= 0;
                if (m_fd < 0 && errno == EEXIST)
                    continue;
                if (m_fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
                    return 0;
            }
            if (m_fd < 0)
                return errno;
            const int code = platform::lockFile(m_fd, path, true);
            if (platform::locksUnsupported(code))
                return 0;
            struct stat locked {};
            struct stat current {};
            if (code == 0 && ::fstat(m_fd, &locked) == 0 && ::stat(name.constData(), &current) == 0
                && locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
                return 0;
            release();
            if (code != 0)
                return code;
        }
        // Other writers kept replacing the file all along.
        return EWOULDBLOCK;
    }

    // The file was made empty only to be locked.
    bool createdEmpty() const { return m_created; }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    ~FileLock() { release(); }

private:
    int m_fd = -1;
    bool m_created = false;
};

// Reads, changes and rewrites the file under the lock. `change` returns false when the
// document stays as it was, and nothing is written then.
bool modify(const QString& file, const std::function<bool(Document&)>& change)
{
    if (file.isEmpty())
        return false;
    const QString path = resolveFileName(file);
    // Every change that cannot be made is told, whatever stops it (a folder that is not there
    // included), once until a change of the file gets through.
    const auto refused = [&](int code) {
        platform::tellSettingsWriteFailure(platform::WriteError{code, path});
        return false;
    };
    FileLock lock;
    if (const int code = lock.acquire(path))
        return refused(code);
    int readError = 0;
    std::optional<Document> doc = load(path, &readError);
    if (!doc) {
        lock.release();
        return refused(readError);
    }
    if (!change(*doc)) {
        if (lock.createdEmpty())
            QFile::remove(path);
        return true;
    }
    platform::FileReplacer out(path);
    const bool written = out.open() && out.write(serialize(*doc)) && out.commit();
    if (!written && lock.createdEmpty())
        QFile::remove(path);
    lock.release();
    if (written)
        platform::noteWriteSuccess(path);
    else
        platform::tellSettingsWriteFailure(out.error());
    return written;
}

QString stripQuotes(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString getString(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const Document doc = read(file);
    const Line* line = findKey(doc, section, key);
    if (!line) {
        // The Windows function cuts the default's trailing blanks, and callers rely on it.
        qsizetype length = defaultValue.size();
        while (length > 0 && defaultValue[length - 1] == u' ')
            --length;
        return defaultValue.left(length);
    }
    return stripQuotes(line->value);
}

int getInt(const QString& file, const QString& section, const QString& key, int defaultValue)
{
    const QString text = getString(file, section, key);
    if (text.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+') {
        negative = text[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Wraps around on overflow, as the 32-bit Win32 function does.
    std::uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        result = result * base + std::uint32_t(digit);
    }
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

QStringList sectionNames(const QString& file)
{
    QStringList names;
    for (const Line& line : read(file).lines) {
        if (line.kind == Line::Kind::Section)
            names << line.name;
    }
    return names;
}

QStringList keyNames(const QString& file, const QString& sectionName)
{
    QStringList names;
    const Document doc = read(file);
    if (const auto range = firstSection(doc, sectionName)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (doc.lines[i].kind == Line::Kind::Key && !doc.lines[i].name.isEmpty())
                names << doc.lines[i].name;
        }
    }
    return names;
}

QStringList section(const QString& file, const QString& sectionName)
{
    QStringList lines;
    const Document doc = read(file);
    if (const auto range = firstSection(doc, sectionName)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            const Line& line = doc.lines[i];
            if (line.kind == Line::Kind::Key)
                lines << (line.hasValue ? line.name + u'=' + line.value : line.name);
        }
    }
    return lines;
}

bool writeString(const QString& file, const QString& sectionName, const QString& key, const QString& value)
{
    const QString sec = sectionName.trimmed();
    const QString name = key.trimmed();
    if (sec.isEmpty() || name.isEmpty() || name.contains(u'=') || hasLineBreak(sec) || hasLineBreak(name)
        || hasLineBreak(value))
        return false;
    return modify(file, [&](Document& doc) {
        const auto range = firstSection(doc, sec);
        if (!range) {
            doc.lines.push_back(newLine(u'[' + sec + u']'));
            doc.lines.push_back(newLine(name + u'=' + value));
            return true;
        }
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            Line& line = doc.lines[i];
            if (line.kind != Line::Kind::Key || !sameName(line.name, name))
                continue;
            const QString text = line.name + u'=' + value;
            if (line.text == text)
                return false;
            line = newLine(text);
            return true;
        }
        const std::size_t at = insertionPoint(doc, *range);
        doc.lines.insert(doc.lines.begin() + std::ptrdiff_t(at), newLine(name + u'=' + value));
        return true;
    });
}

bool writeSection(const QString& file, const QString& sectionName, const QStringList& lines)
{
    const QString sec = sectionName.trimmed();
    if (sec.isEmpty() || hasLineBreak(sec))
        return false;
    std::vector<Line> body;
    for (const QString& text : lines) {
        if (hasLineBreak(text))
            return false;
        if (!text.trimmed().isEmpty())
            body.push_back(newLine(text.trimmed()));
    }
    return modify(file, [&](Document& doc) {
        const auto range = firstSection(doc, sec);
        if (!range) {
            doc.lines.push_back(newLine(u'[' + sec + u']'));
            doc.lines.insert(doc.lines.end(), body.begin(), body.end());
            return true;
        }
        const std::size_t keep = insertionPoint(doc, *range);
        doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(range->header + 1), doc.lines.begin() + std::ptrdiff_t(keep));
        doc.lines.insert(doc.lines.begin() + std::ptrdiff_t(range->header + 1), body.begin(), body.end());
        return true;
    });
}

bool deleteKey(const QString& file, const QString& sectionName, const QString& key)
{
    const QString name = key.trimmed();
    if (name.isEmpty())
        return false;
    return modify(file, [&](Document& doc) {
        const auto range = firstSection(doc, sectionName);
        if (!range)
            return false;
        bool changed = false;
        for (std::size_t i = range->end; i-- > range->header + 1;) {
            if (doc.lines[i].kind == Line::Kind::Key && sameName(doc.lines[i].name, name)) {
                doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(i));
                changed = true;
            }
        }
        return changed;
    });
}

bool deleteSection(const QString& file, const QString& sectionName)
{
    if (sectionName.trimmed().isEmpty())
        return false;
    return modify(file, [&](Document& doc) {
        const auto all = findSections(doc, sectionName);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(it->header), doc.lines.begin() + std::ptrdiff_t(it->end));
        return !all.empty();
    });
}

} // namespace platform::profile
