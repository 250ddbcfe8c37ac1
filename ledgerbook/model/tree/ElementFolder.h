/*
 * Declares the folder classes of the project tree. Both are composites that differ in node type,
 * labels and editable properties, and the root adds a stored project name. The hidden container is
 * a plain folder built through a tagged constructor, so it takes no id from the counter.
 */
#pragma once

#include "ledgerbook/model/tree/EaRCps.h"

// A folder of the project tree.
class LEDGERBOOK_EXPORT CElementFolder : public ELEMENT::CEaRCps {
    PLATFORM_DECLARE_SERIAL(CElementFolder)
public:
    // Starts with a default name and takes the next free id.
    CElementFolder();

    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::uint32_t GetNodeType() const override;
    void AcceptDrop(ELEMENT::CEleAndRstBase* node, int index) override;
    void FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds) override;
    QString GetCountLabel() const override;
    QString GetNameLabel() const override;

    // The tree holder's hidden container (id 0).
    static std::unique_ptr<CElementFolder> MakeContainer();

protected:
    // Copying goes through Clone, and the copy keeps the id of its source.
    CElementFolder(const CElementFolder&) = default;
    explicit CElementFolder(ContainerTag tag);
};

// The project's root folder: always named "工程目录"; the user names the project instead.
class LEDGERBOOK_EXPORT CRootFolder : public CElementFolder {
    PLATFORM_DECLARE_SERIAL(CRootFolder)
public:
    CRootFolder();

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::uint32_t GetNodeType() const override;
    QString GetName() const override;
    void GetPropertys(std::vector<CPropInfo>& rows) const override;
    bool SetProperty(const QString& name, const QString& value) override;

    const QString& GetProjectName() const { return m_projectName; }
    void SetProjectName(const QString& name) { m_projectName = name; }

protected:
    CRootFolder(const CRootFolder&) = default;

private:
    // Shown and edited as the root's single property, and stored after the folder data.
    QString m_projectName;
};
