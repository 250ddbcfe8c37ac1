/*
 * Holds the information prices and the user's prices and connects them to the price page. Init
 * fills the grid from the project's items and both tables, then edits come back through the
 * receiver into the user's table. Saving merges the two in a copy, so the live tables stay
 * separate and a later change of price file keeps what the user typed.
 */
#include "ledgerbook/model/prices/PriceMng.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/prices/PriceFile.h"
#include "platform/file/FileReplacer.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace prices {

IPriceFileBox::~IPriceFileBox() = default;

CPriceMng& CPriceMng::Singleton()
{
    static CPriceMng manager;
    return manager;
}

CPriceMng::CPriceMng()
{
    // The registry gets the address of the function-local static, which stays valid until the
    // program shuts down.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_PRICE_MNG, this);
}

void CPriceMng::Init(IPriceFileBox* fileBox, IPriceGrid* grid)
{
    fileBox->SetWindowText(GetFileBoxText());
    // The cast is unchecked: whatever fills this slot must store an IItemCollector pointer.
    auto* collector = static_cast<IItemCollector*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_ITEM_NAMES));
    // Collecting comes before filling, and filling before the price loop, because the loop looks
    // prices up by the names it finds in column 1.
    collector->Collect();
    collector->FillItemGrid(grid);
    // The grid is borrowed, not owned, so it must outlive the edits it sends or be dropped through
    // Reset.
    m_receiver.m_grid = grid;
    grid->SetMsgReceiver(&m_receiver);
    for (int row = 1; row < grid->GetRowCount(); ++row) {
        const QString name = grid->GetItemText(row, 1);
        grid->SetItemText(row, 2, m_userPrices.GetPriceText(name));
        grid->SetItemText(row, 4, m_infoPrices.GetPriceText(name));
    }
    grid->AutoSizeRows();
}

void CPriceMng::CGridReceiver::CellChange(UI::CTallysheetCtrl*, int row, int col, int, int, const QString& text)
{
    if (col != 2 || !m_grid)
        return;
    const QString name = m_grid->GetItemText(row, 1);
    if (name.isEmpty())
        return;
    // Writes back what the table now holds instead of the raw typing, so the cell and the stored
    // price agree.
    m_grid->SetItemText(row, 2, m_manager.ChangeUserPrice(name, text));
    m_grid->RedrawCell(row, 2);
}

QString CPriceMng::GetFileName() const
{
    if (!m_fileName.isEmpty())
        return m_fileName;
    return platform::programDir() + u"/信息价/默认.csv"_s;
}

QString CPriceMng::GetFileBoxText() const
{
    const QString name = GetFileName();
    QString text = u' ' + QDir::toNativeSeparators(name);
    // The resolved path serves the existence check, while the box shows the name as it was given.
    if (!QFileInfo::exists(platform::resolveFileName(name)))
        text += u"(未找到！)"_s;
    return text;
}

bool CPriceMng::SetPriceFileName(const QString& path)
{
    // The file is read completely before any member changes, so a failed open keeps both the old
    // prices and the old file name.
    std::optional<std::vector<PriceEntry>> entries = CPriceFile::Read(platform::resolveFileName(path));
    if (!entries)
        return false;
    m_infoPrices.Assign(std::move(*entries));
    m_fileName = path;
    return true;
}

QString CPriceMng::ShowChangePriceFileDlg() const
{
    return VL_RESULT::ILedgerbookUI::Get().ChoosePriceFile(GetFileName(), false);
}

void CPriceMng::SaveAs() const
{
    const QString path = VL_RESULT::ILedgerbookUI::Get().ChoosePriceFile(GetFileName(), true);
    if (!path.isEmpty())
        SaveTo(path);
}

bool CPriceMng::SaveTo(const QString& path) const
{
    // Works on a copy; merging into the member would turn the user's prices into information
    // prices.
    CInfoPriceTable saved = m_infoPrices;
    saved.MergeFrom(m_userPrices);
    VL_RESULT::ILedgerbookUI& ui = VL_RESULT::ILedgerbookUI::Get();
    const auto fail = [&](const char16_t* what, const QString& why) {
        ui.ShowMessage(platform::formatText(what, path) + u'\n' + why);
        return false;
    };
    // Formatting precedes opening, so an unencodable name is reported before a file is started.
    QByteArray bytes;
    QString error;
    if (!CPriceFile::Format(saved, &bytes, &error))
        return fail(u"打开文件 %s 失败.", error);
    // A file that could be made but not written whole (a full disk) failed to be saved, not
    // to be opened; either way the file of that name stays as it was.
    platform::FileReplacer file(path);
    if (!file.open())
        return fail(u"打开文件 %s 失败.", file.error().reason());
    if (!file.write(bytes) || !file.commit())
        return fail(u"保存文件 %s 失败.", file.error().reason());
    ui.ShowMessage(platform::formatText(u"保存文件 %s 成功.", path));
    return true;
}

QString CPriceMng::ChangeUserPrice(const QString& name, const QString& text)
{
    if (name.isEmpty())
        return QString();
    // Empty text and "0" differ: the first removes the user's price, the second stores a price of
    // 0, as does text that is not a number.
    if (text.isEmpty())
        m_userPrices.Remove(name);
    else
        m_userPrices.Set({name, platform::wtof(text)});
    return m_userPrices.GetPriceText(name);
}

void CPriceMng::Reset()
{
    m_fileName.clear();
    m_userPrices = CUserPriceTable();
    m_infoPrices = CInfoPriceTable();
    // Edits still arriving from the old grid are ignored until Init sets a grid again.
    m_receiver.m_grid = nullptr;
}

} // namespace prices
