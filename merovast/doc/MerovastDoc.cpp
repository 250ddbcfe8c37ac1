/*
 * Connects the project model to its file on disk. The document owns the path, the modified flag
 * and the format name, while the model reads and writes the contents through Serialize. Loading
 * parses a copy of the file in memory; saving builds all bytes in memory, writes them through a
 * replacer and commits last, with backups when the target was named by the caller. Failures are
 * logged, shown to the user and returned as false.
 */
#include "merovast/doc/MerovastDoc.h"

#include "corestone/services/BackupFileCount.h"
#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/file/FileReplacer.h"
#include "platform/file/WriteError.h"
#include "platform/msgbox/MessageBox.h"
#include "stagehand/control/ControlMV.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <optional>

namespace {

const QString kCurrentFormat = QStringLiteral("CLedgerbookFormatVer2");
const QString kCaption = QStringLiteral("Merovast 提示");

// Thrown out of a load when the user refuses to convert an older file.
class ConversionRefused : public platform::CArchiveException {
public:
    // A type of its own lets OnOpenDocument tell a refusal from a damaged file and return without
    // an error box.
    ConversionRefused() : CArchiveException(endOfFile) {}
};

bool askToConvert()
{
    return platform::messageBox(
               QStringLiteral("这是旧版本创建的文件，软件将转化为新格式。\n"
                              "一旦转化后，该文件将不能在创建该文件的旧版本中打开，您确认转化吗？"),
               kCaption, platform::MB_OKCANCEL)
           == platform::IDOK;
}

void reportFailure(const QString& what, const QString& path, const QString& reason)
{
    platform::messageBox(what + QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”。\n") + reason,
        kCaption, platform::MB_OK | platform::MB_ICONERROR);
}

// The box speaks the user's language; the reader's own account, in English, is for the log.
void reportOpenFailure(const QString& path, const QString& why, const QString& detail)
{
    singleton::LogLine(QStringLiteral("打开文件 %1 失败: %2").arg(QDir::toNativeSeparators(path), detail));
    reportFailure(QStringLiteral("无法打开文件"), path, why);
}

void tellSaveFailure(const QString& message)
{
    platform::messageBox(message, kCaption, platform::MB_OK | platform::MB_ICONERROR);
}

// The box gives the reason in the user's words; the system's own is for the log.
void tellWriteFailure(const platform::WriteError& error)
{
    singleton::LogLine(QStringLiteral("保存文件 %1 失败: %2 (errno %3)")
                           .arg(QDir::toNativeSeparators(error.path), QString::fromLocal8Bit(std::strerror(error.code)),
                                QString::number(error.code)));
    tellSaveFailure(error.message(QStringLiteral("无法保存文件")));
}

void tellBackupFailure(const QString& path, const platform::WriteError& error)
{
    singleton::LogLine(QStringLiteral("备份 %1 失败: %2 (errno %3)")
                           .arg(QDir::toNativeSeparators(error.path), QString::fromLocal8Bit(std::strerror(error.code)),
                                QString::number(error.code)));
    tellSaveFailure(QStringLiteral("无法保存文件“%1”：无法写入备份“%2”，%3。")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(error.path), error.reason()));
}

QString reasonOf(const std::exception& error)
{
    // Platform exceptions carry their own description; for others what() is read as UTF-8.
    if (const auto* platformError = dynamic_cast<const platform::CException*>(&error))
        return platformError->GetErrorMessage();
    return QString::fromUtf8(error.what());
}

} // namespace

CMerovastDoc::CMerovastDoc()
{
    m_model = CLedgerbookImpl::CreateObj(kCurrentFormat);
    // The hub and the registry receive bare pointers to the model and to this document; the
    // destructor takes both back.
    CControlMV::Singleton().InitDocPtr(m_model.get());
    m_formatName = m_model->GetFormatName();
    vlSingleton::Singleton().Set(vlSingleton::TYPE_DOC, this);
}

CMerovastDoc::~CMerovastDoc()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_DOC, nullptr);
    CControlMV& hub = CControlMV::Singleton();
    hub.InitDocPtr(nullptr);
    // The model's nodes outlive no document: the next one starts empty.
    m_model->SetChangeNotify(nullptr);
    // The notifier is cleared first, so emptying the model does not call back into views that may
    // be gone.
    m_model->DeleteContents();
}

bool CMerovastDoc::OnNewDocument()
{
    // Discards the old project without asking; the question belongs to the caller, as in
    // CMerovastApp::NewDocument.
    DeleteContents();
    m_modified = false;
    m_path.clear();
    m_model->OnNewProject();
    return true;
}

void CMerovastDoc::DeleteContents() { m_model->DeleteContents(); }

// Stored absolute so that a later change of the working directory does not move the save target.
void CMerovastDoc::SetPathName(const QString& path) { m_path = QFileInfo(path).absoluteFilePath(); }

QString CMerovastDoc::GetTitle() const
{
    return m_path.isEmpty() ? QStringLiteral("无标题") : QFileInfo(m_path).fileName();
}

void CMerovastDoc::GetTreeNodes(std::uint32_t id, std::uint32_t flag, std::vector<misc::TreeNode>& nodes)
{
    m_model->GetTreeNodes(id, flag, nodes);
}

void CMerovastDoc::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        // The format name leads the file, since loading has to compare it before the model reads
        // anything.
        ar.WriteString(m_formatName);
        m_model->Serialize(ar, false);
        return;
    }
    // Reset before reading, so a flag from an earlier load cannot mark this one as converted.
    m_converted = false;
    const QString format = ar.ReadString();
    if (format == m_formatName) {
        m_model->Serialize(ar, false);
        return;
    }
    // Asked before the model reads, so a refusal leaves the open project untouched.
    if (!askToConvert())
        throw ConversionRefused();
    m_model->Serialize(ar, true);
    // Set once the model has finished; a load that throws does not count as converted.
    m_converted = true;
}

bool CMerovastDoc::OnOpenDocument(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // isOpen covers a file that would not open, and error covers a read that broke off part way
    // and left incomplete bytes.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        reportOpenFailure(path, QStringLiteral("文件不存在或无法读取。"), file.errorString());
        return false;
    }
    file.close();

    try {
        platform::CMemFile source(bytes);
        platform::CArchive ar(&source, platform::CArchive::load);
        ar.m_strFileName = path;
        // The model lets the open project go only once the whole file has been read.
        Serialize(ar);
    } catch (const ConversionRefused&) {
        m_converted = false;
        // The user has just refused the conversion, so no error is shown.
        return false;
    } catch (const std::exception& error) {
        m_converted = false;
        reportOpenFailure(path, QStringLiteral("文件已损坏或格式无法识别。"), reasonOf(error));
        return false;
    }
    SetPathName(path);
    // A converted project starts out modified, because the file on disk is still in the old
    // format; closing it then offers to save.
    m_modified = m_converted;
    m_converted = false;
    return true;
}

bool CMerovastDoc::OnSaveDocument(const QString& path, misc::CBackupFileCount* backups)
{
    QByteArray bytes;
    try {
        // Serialised completely before the target is opened, so a model that throws leaves the
        // existing file alone.
        platform::CMemFile buffer;
        platform::CArchive ar(&buffer, platform::CArchive::store);
        Serialize(ar);
        ar.Close();
        bytes = buffer.GetData();
    } catch (const std::exception& error) {
        singleton::LogLine(QStringLiteral("保存文件 %1 失败: %2").arg(QDir::toNativeSeparators(path), reasonOf(error)));
        tellSaveFailure(QStringLiteral("无法保存文件“%1”：%2。")
                            .arg(QDir::toNativeSeparators(path), platform::writeFailureReason(error)));
        return false;
    }

    // A name so long that no backup name fits is saved without backups rather than never.
    const bool keepBackups = backups && backups->NamesFit();
    // Something is lost only if a file already stands at the path; a first save has nothing to
    // back up.
    const bool backupLost = backups && !keepBackups && QFileInfo(path).isFile();
    platform::FileReplacer file(path);
    // The steps stop at the first failure, and the replacer's error then says why.
    if (!file.open() || !file.write(bytes) || !file.finish()) {
        tellWriteFailure(file.error());
        return false;
    }
    // Backups are prepared after the new contents are completely written and before they replace
    // the file.
    if (keepBackups && !backups->Prepare()) {
        tellBackupFailure(path, backups->GetError());
        return false;
    }
    // With backups, the keeper commits the file itself. An error set on the file means the write
    // failed; otherwise the backup did.
    if (keepBackups ? !backups->Commit(file) : !file.commit()) {
        if (file.error().isSet())
            tellWriteFailure(file.error());
        else
            tellBackupFailure(path, backups->GetError());
        return false;
    }
    // Cleared only after the commit, so a failed save still counts as unsaved work.
    m_modified = false;
    if (backupLost && m_toldNoBackups != path) {
        // Once per name: the ten-minute save would repeat it otherwise.
        m_toldNoBackups = path;
        singleton::LogLine(QStringLiteral("文件名太长，不保存备份: %1").arg(QDir::toNativeSeparators(path)));
        platform::messageBox(
            QStringLiteral("文件“%1”已保存，但文件名太长，无法保留它的备份。").arg(QDir::toNativeSeparators(path)),
            kCaption, platform::MB_OK | platform::MB_ICONWARNING);
    }
    return true;
}

bool CMerovastDoc::DoSave(const QString& path, bool replace)
{
    QString target = path;
    std::optional<misc::CBackupFileCount> keeper;
    if (target.isEmpty()) {
        // Without a prompt the name stays empty, and the save ends as if cancelled.
        if (m_saveAsPrompt)
            target = m_saveAsPrompt(m_path);
        if (target.isEmpty())
            return false;
    } else {
        // Backups are kept for a path the caller named; a name chosen at the prompt is written
        // without a keeper.
        keeper.emplace(target, 3);
    }
    if (!OnSaveDocument(target, keeper ? &*keeper : nullptr))
        return false;
    // Without replace, the project keeps its earlier path although the file was written elsewhere.
    if (replace)
        SetPathName(target);
    return true;
}

bool CMerovastDoc::DoFileSave()
{
    const QFileInfo info(m_path);
    // A read-only file leads to the name prompt. One that has disappeared does not: it is written
    // again at the same path.
    if (m_path.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(QString());
    return DoSave(m_path);
}
