/*
 * Sets up isolated surroundings for tests of the material libraries: a program folder, a log that
 * keeps its lines, scripted dialogs, and small builders for library files. A test makes its
 * ProgramFolder first, writes the files it needs, and only then asks CIroncatSingle for its
 * object, so that the facade finds them when it loads. The log slot, the environment variable and
 * the facade are shared by the whole process, so constructors put them in place and destructors
 * undo this.
 */
#pragma once

#include "IroncatTestSupport.h"

#include "formwell/tests/FormwellTestSupport.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/library/MatLibFiles.h"
#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace ironcattest {

// A log writer in registry slot 13 that keeps its lines.
class RecordingLog : public formwelltest::RecordingLog {
public:
    RecordingLog() { vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, this); }
    // The slot is emptied, not handed back to an earlier writer, so only one RecordingLog should
    // live at a time.
    ~RecordingLog() override { vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr); }
};

// A program folder of its own for one test; the facade is dropped on both ends so each
// test loads its own files.
class ProgramFolder {
public:
    ProgramFolder() : ProgramFolder(testsupport::makeTempDir(QStringLiteral("program"))) {}
    explicit ProgramFolder(const QString& dir) : m_previous(qgetenv("MEROVAST_PROGRAM_DIR")), m_dir(dir)
    {
        // The variable has to change before Reset, so that the next facade loads from the new
        // folder. The old value is already in m_previous, read by the initializer list.
        qputenv("MEROVAST_PROGRAM_DIR", m_dir.toUtf8());
        // "MyData" is not made here, which lets a test watch its creation on first start.
        QDir(m_dir).mkpath(QStringLiteral("Merovast Sys"));
        CIroncatSingle::Reset();
    }
    ~ProgramFolder()
    {
        CIroncatSingle::Reset();
        qputenv("MEROVAST_PROGRAM_DIR", m_previous);
    }
    QString path(const QString& relative) const { return m_dir + u'/' + relative; }
    QString userFile() const { return path(QStringLiteral("MyData/ssMatUser.ssM")); }
    QString systemFile() const { return path(QStringLiteral("Merovast Sys/ssMatSys.ssM")); }

private:
    QByteArray m_previous;
    QString m_dir;
};

// The library dialogs answered by the test.
class LibraryUI : public FakeIroncatUI {
public:
    using TypeAnswer = std::function<bool(VL_MAT::IStlMatShpType*, bool*)>;
    using EditorAnswer = std::function<std::pair<bool, bool>(CStlMatTypeLib*, IMatLibSaver*)>;

    bool EditNewType(VL_MAT::IStlMatShpType* type, bool* addToLibrary, QWidget*) override
    {
        if (typeAnswers.empty()) {
            ADD_FAILURE() << "unexpected type dialog";
            return false;
        }
        // The answer leaves the queue before it runs, so a dialog opened again afterwards gets the
        // next one.
        auto answer = std::move(typeAnswers.front());
        typeAnswers.pop_front();
        return answer(type, addToLibrary);
    }
    std::pair<bool, bool> EditMatLib(CStlMatTypeLib* library, IMatLibSaver* saver) override
    {
        // Unlike the type answers, the editor is not used up: it serves each call until a test
        // replaces it.
        if (!editor) {
            ADD_FAILURE() << "unexpected library editor";
            return {false, false};
        }
        return editor(library, saver);
    }

    std::deque<TypeAnswer> typeAnswers;
    EditorAnswer editor;
};

inline std::unique_ptr<CAngleIron> angle(std::initializer_list<std::tuple<const char16_t*, const char16_t*, double>> specs)
{
    auto type = std::make_unique<CAngleIron>();
    for (const auto& [name, code, mass] : specs)
        type->AddSpec(QString::fromUtf16(name), QString::fromUtf16(code), mass, 0.0);
    return type;
}

// A library of the given types, written to `path`.
inline void writeLibraryFile(const QString& path, std::vector<std::unique_ptr<platform::CObject>> types)
{
    CStlMatTypeLib library;
    for (auto& type : types)
        library.Append(std::move(type));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // ASSERT_TRUE leaves only this function; the calling test records the failure and goes on.
    ASSERT_TRUE(VL_MAT::SaveMatLibFile(path, library, &error)) << error.toStdString();
}

template<class... T>
std::vector<std::unique_ptr<platform::CObject>> typeList(std::unique_ptr<T>... types)
{
    // The list is filled by push_back because an initializer list would have to copy the
    // unique_ptrs.
    std::vector<std::unique_ptr<platform::CObject>> list;
    (list.push_back(std::move(types)), ...);
    return list;
}

inline QStringList typeNames(VL_MAT::IStlMatTypeLib* library)
{
    std::vector<QString> symbols;
    std::vector<QString> names;
    library->GetTypesAndSymbols(&symbols, &names);
    return QStringList(names.begin(), names.end());
}

} // namespace ironcattest
