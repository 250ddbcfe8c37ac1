#include "corestone/mylog/LogRedirectToFile.h"

#include <QFile>

#include <ace/Log_Msg.h>
#include <clocale>
#include <cstring>
#include <fstream>
#include <langinfo.h>

namespace mylog {
namespace {

// ACE turns wide texts into narrow ones through the C library, which needs a UTF-8
// character type to carry Chinese text.
void useUtf8CharacterType()
{
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0)
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

} // namespace

CLogRedirectToFile::CLogRedirectToFile() = default;

CLogRedirectToFile& CLogRedirectToFile::Singleton()
{
    static CLogRedirectToFile redirect;
    return redirect;
}

CLogRedirectToFile::CLogRedirectToFile(CLogRedirectToFile&& other) noexcept
    : m_stream(std::move(other.m_stream))
{
}

CLogRedirectToFile& CLogRedirectToFile::operator=(CLogRedirectToFile&& other) noexcept
{
    if (this != &other)
        m_stream = std::move(other.m_stream);
    return *this;
}

CLogRedirectToFile::~CLogRedirectToFile()
{
    if (!m_stream)
        return;
    ACE_Log_Msg* logger = ACE_Log_Msg::instance();
    logger->clr_flags(ACE_Log_Msg::OSTREAM);
    if (logger->msg_ostream() == m_stream.get())
        logger->msg_ostream(nullptr);
}

void CLogRedirectToFile::Init(const QString& path)
{
    useUtf8CharacterType();
    auto stream = std::make_unique<std::ofstream>(QFile::encodeName(path).toStdString(),
                                                  std::ios::out | std::ios::app | std::ios::binary);
    ACE_Log_Msg* logger = ACE_Log_Msg::instance();
    logger->msg_ostream(stream.get());
    logger->set_flags(ACE_Log_Msg::OSTREAM);
    // A Windows GUI program has no console: the lines go to the file only.
    logger->clr_flags(ACE_Log_Msg::STDERR);
    m_stream = std::move(stream);
}

} // namespace mylog
