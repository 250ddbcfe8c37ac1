/*
 * Checks CRegistry against the store beneath it, through its own reads and through RegistryKey,
 * which shows the kind and bytes a value was stored with. The fixture gives each test a store in a
 * new temporary directory, with one key already open in m_registry. The CRegistry calls tested
 * here return 1 for success and 0 for failure, and a failed read has to leave the caller's
 * variable as it was. Collections, rectangles and points share one binary form: a 16-bit count,
 * low byte first, then the elements.
 */
#include "corestone/services/Registry.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CStringArray.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QFile>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

using misc::CRegistry;
using namespace platform;

namespace {

// Every test works on a store of its own, holding the persistent key Software\Vorlin\Test.
class RegistryAccess : public ::testing::Test {
protected:
    // The variable has to name the new directory before the reset, so that the store is next read
    // from there. The key is made through RegistryKey because CRegistry::CreateKey makes volatile
    // ones. A failed ASSERT skips the test body but not TearDown, so m_saved must be taken first.
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(testsupport::makeTempDir(QStringLiteral("registry"))));
        resetRegistryForTesting();
        RegistryKey key;
        ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).createKey(keyPath, key), ERROR_SUCCESS);
        ASSERT_EQ(m_registry.Open(HKEY_CURRENT_USER, keyPath), 1);
    }
    // The key is closed before the store under it is dropped, and the variable is put back for
    // later tests in the same process.
    void TearDown() override
    {
        m_registry.Close();
        resetRegistryForTesting();
        qputenv("XDG_CONFIG_HOME", m_saved);
    }

    // The stored kind and bytes of a value, read past CRegistry.
    static std::pair<quint32, QByteArray> stored(const QString& name)
    {
        // A handle of its own keeps the result independent of what m_registry has open. The checks
        // are EXPECT because ASSERT cannot be used in a function that returns a value.
        RegistryKey key;
        quint32 kind = REG_NONE;
        QByteArray data;
        EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(keyPath, key), ERROR_SUCCESS);
        EXPECT_EQ(key.queryValue(name, &kind, &data), ERROR_SUCCESS) << name.toStdString();
        return {kind, data};
    }

    static inline const QString keyPath = QStringLiteral("Software\\Vorlin\\Test");
    CRegistry m_registry;
    // XDG_CONFIG_HOME as it was before the test.
    QByteArray m_saved;
};

} // namespace

TEST_F(RegistryAccess, NumbersAndTexts)
{
    EXPECT_EQ(m_registry.GetPath(), keyPath);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Int"), -2), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Dword"), 0xDEADBEEFu), 1);
    const QString longText = QStringLiteral("钢结构工程量").repeated(40); // 480 bytes
    EXPECT_EQ(m_registry.Write(QStringLiteral("Text"), longText), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Empty"), QString()), 1);

    // In 32 bits -2 is 0xFFFFFFFE, stored low byte first.
    EXPECT_EQ(stored(QStringLiteral("Int")), std::make_pair(quint32(REG_DWORD), QByteArray("\xFE\xFF\xFF\xFF", 4)));
    EXPECT_EQ(stored(QStringLiteral("Text")).first, quint32(REG_SZ));
    EXPECT_EQ(stored(QStringLiteral("Text")).second.size(), longText.size() * 2); // no terminating zero

    resetRegistryForTesting(); // what was written is in the file
    CRegistry reader(HKEY_CURRENT_USER);
    ASSERT_EQ(reader.Open(HKEY_CURRENT_USER, keyPath), 1);
    int number = 0;
    quint32 dword = 0;
    QString text = QStringLiteral("x");
    // Names match without regard to case: written as Int, read as int.
    EXPECT_EQ(reader.Read(QStringLiteral("int"), number), 1);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(reader.Read(QStringLiteral("DWORD"), dword), 1);
    EXPECT_EQ(dword, 0xDEADBEEFu);
    EXPECT_EQ(reader.Read(QStringLiteral("Text"), text), 1);
    EXPECT_EQ(text, longText);
    // text still holds the long text here, so reading an empty value has to overwrite it.
    EXPECT_EQ(reader.Read(QStringLiteral("Empty"), text), 1);
    EXPECT_EQ(text, QString());

    // A text stored with its terminating zero reads without it; other kinds are no text.
    RegistryKey key;
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(keyPath, key), ERROR_SUCCESS);
    // setString adds the terminating zero that CRegistry::Write leaves out.
    ASSERT_EQ(key.setString(QStringLiteral("Terminated"), QStringLiteral("abc")), ERROR_SUCCESS);
    EXPECT_EQ(reader.Read(QStringLiteral("Terminated"), text), 1);
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(reader.Read(QStringLiteral("Int"), text), 0);
    EXPECT_EQ(reader.Read(QStringLiteral("Text"), number), 0); // larger than a number
    EXPECT_EQ(reader.Read(QStringLiteral("Missing"), number), 0);
    // Both variables still hold their last successful reads after the three failed ones.
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(number, -2);
}

TEST_F(RegistryAccess, CollectionsInTheirArchiveForm)
{
    EXPECT_EQ(m_registry.Write(QStringLiteral("Bytes"), CByteArray(QByteArray("\x01\x02\x03", 3))), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Words"), CWordArray({0x1234, 0xFFFF})), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Dwords"), CDWordArray({1, 2, 3, 4, 5})), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Array"), CStringArray({QStringLiteral("ab"), QStringLiteral("型钢")})), 1);
    EXPECT_EQ(m_registry.Write(QStringLiteral("List"), QStringList({QStringLiteral("x"), QString()})), 1);

    // 03 00 is the count and the three bytes follow. The literals here carry explicit lengths
    // because a plain C string would end at its first zero byte.
    EXPECT_EQ(stored(QStringLiteral("Bytes")), std::make_pair(quint32(REG_BINARY), QByteArray("\x03\x00\x01\x02\x03", 5)));
    EXPECT_EQ(stored(QStringLiteral("Words")).second, QByteArray("\x02\x00\x34\x12\xFF\xFF", 6));
    // A text is FF FE FF, its length in UTF-16 units, then the units low byte first: 型 is U+578B
    // and becomes 8B 57. That makes 2 + 4 + 4 + 4 + 4 = 18 bytes. The literal is split before the
    // letter a, which would otherwise be taken as a digit of the hex escape.
    EXPECT_EQ(stored(QStringLiteral("Array")).second,
              QByteArray("\x02\x00"
                         "\xFF\xFE\xFF\x02"
                         "a\0b\0"
                         "\xFF\xFE\xFF\x02\x8B\x57\xA2\x94",
                         18));

    // Arrays keep the caller's size: stored elements first, zeros or empty texts after.
    CDWordArray three({9, 9, 9});
    // Five numbers are stored and three places offered: 4 and 5 are dropped and the read still
    // succeeds.
    EXPECT_EQ(m_registry.Read(QStringLiteral("Dwords"), three), 1);
    EXPECT_EQ(three.dwords(), std::vector<std::uint32_t>({1, 2, 3}));
    CWordArray four({7, 7, 7, 7});
    EXPECT_EQ(m_registry.Read(QStringLiteral("Words"), four), 1);
    // Only two words are stored, so the last two 7s must become 0 and not survive.
    EXPECT_EQ(four.words(), std::vector<std::uint16_t>({0x1234, 0xFFFF, 0, 0}));
    CByteArray two(QByteArray(2, 'z'));
    EXPECT_EQ(m_registry.Read(QStringLiteral("Bytes"), two), 1);
    EXPECT_EQ(two.bytes(), QByteArray("\x01\x02", 2));
    CStringArray texts({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(m_registry.Read(QStringLiteral("Array"), texts), 1);
    EXPECT_EQ(texts.texts(), QStringList({QStringLiteral("ab"), QStringLiteral("型钢"), QString()}));

    // The list takes what was stored, whatever it held before.
    QStringList list({QStringLiteral("old"), QStringLiteral("older"), QStringLiteral("oldest")});
    // Unlike the arrays, the list shrinks from three entries to two, and the empty text counts as
    // an entry.
    EXPECT_EQ(m_registry.Read(QStringLiteral("List"), list), 1);
    EXPECT_EQ(list, QStringList({QStringLiteral("x"), QString()}));
}

TEST_F(RegistryAccess, CollectionsThatCannotBeRead)
{
    RegistryKey key;
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(keyPath, key), ERROR_SUCCESS);
    // The count says five elements, but two bytes follow.
    ASSERT_EQ(key.setValue(QStringLiteral("Cut"), REG_BINARY, QByteArray("\x05\x00\x01\x00", 4)), ERROR_SUCCESS);
    // The length byte promises more characters than the remaining bytes hold.
    ASSERT_EQ(key.setValue(QStringLiteral("BadText"), REG_BINARY, QByteArray("\x01\x00\xFF\xFE\xFF\x09a\0", 8)),
              ERROR_SUCCESS);
    // One number, 7, with a byte left over: the form has to be used up exactly.
    ASSERT_EQ(key.setValue(QStringLiteral("Trailing"), REG_BINARY, QByteArray("\x01\x00\x07\x00\x00\x00\x99", 7)),
              ERROR_SUCCESS);
    // As an array of numbers these bytes are well formed, so there only the kind REG_SZ can make
    // the read fail.
    ASSERT_EQ(key.setValue(QStringLiteral("Text"), REG_SZ, QByteArray("\x01\x00\x07\x00\x00\x00", 6)), ERROR_SUCCESS);
    CByteArray big(QByteArray(4095, 'b')); // with its count the form passes 4096 bytes
    // The write succeeds all the same; the limit applies when the value is read.
    ASSERT_EQ(m_registry.Write(QStringLiteral("Big"), big), 1);

    for (const QString& name : {QStringLiteral("Cut"), QStringLiteral("BadText"), QStringLiteral("Trailing"),
                               QStringLiteral("Text"), QStringLiteral("Big"), QStringLiteral("Missing")}) {
        SCOPED_TRACE(name.toStdString());
        // The targets start with contents of their own, so a failed read that cleared or partly
        // filled one would show.
        CDWordArray dwords({42});
        EXPECT_EQ(m_registry.Read(name, dwords), 0);
        EXPECT_EQ(dwords.dwords(), std::vector<std::uint32_t>({42}));
        QStringList list({QStringLiteral("kept")});
        EXPECT_EQ(m_registry.Read(name, list), 0);
        EXPECT_EQ(list, QStringList({QStringLiteral("kept")}));
        QRect rect(5, 6, 7, 8);
        EXPECT_EQ(m_registry.Read(name, rect), 0);
        EXPECT_EQ(rect, QRect(5, 6, 7, 8));
    }
    CByteArray bytes;
    EXPECT_EQ(m_registry.Read(QStringLiteral("Big"), bytes), 0);
    // 2 + 4094 = 4096 bytes just fit. Since bytes is empty and arrays keep the caller's size, only
    // the returned 1 tells that the value was accepted.
    ASSERT_EQ(m_registry.Write(QStringLiteral("Big"), CByteArray(QByteArray(4094, 'b'))), 1);
    EXPECT_EQ(m_registry.Read(QStringLiteral("Big"), bytes), 1);
}

TEST_F(RegistryAccess, RectanglesAndPoints)
{
    QRect rect;
    rect.setCoords(1, 2, 3, 4); // left, top, right, bottom
    EXPECT_EQ(m_registry.Write(QStringLiteral("Rect"), rect), 1);
    // Five 32-bit numbers follow the count, 2 + 5 * 4 = 22 bytes: top 2, bottom 4, left 1, right 3
    // and a zero. The order differs from that of setCoords, and changing it would misread values
    // already stored.
    EXPECT_EQ(stored(QStringLiteral("Rect")),
              std::make_pair(quint32(REG_BINARY), QByteArray("\x05\x00"
                                                             "\x02\0\0\0\x04\0\0\0\x01\0\0\0\x03\0\0\0\0\0\0\0",
                                                             22)));
    QRect read;
    EXPECT_EQ(m_registry.Read(QStringLiteral("Rect"), read), 1);
    EXPECT_EQ(read.left(), 1);
    EXPECT_EQ(read.top(), 2);
    EXPECT_EQ(read.right(), 3);
    EXPECT_EQ(read.bottom(), 4);

    const QPoint point(-20, 300);
    EXPECT_EQ(m_registry.Write(QStringLiteral("Point"), point), 1);
    // A point uses the first two of the five places, x then y, with zeros after them: -20 is EC FF
    // FF FF, and 300, or 0x012C, is 2C 01 00 00.
    EXPECT_EQ(stored(QStringLiteral("Point")).second,
              QByteArray("\x05\x00\xEC\xFF\xFF\xFF\x2C\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
    QPoint readPoint;
    EXPECT_EQ(m_registry.Read(QStringLiteral("Point"), readPoint), 1);
    EXPECT_EQ(readPoint, point);
}

TEST_F(RegistryAccess, KeysAndValues)
{
    EXPECT_EQ(m_registry.Write(QStringLiteral("N"), 1), 1);
    EXPECT_EQ(m_registry.VerifyValue(QStringLiteral("n")), 1);
    EXPECT_EQ(m_registry.DeleteValue(QStringLiteral("N")), 1);
    EXPECT_EQ(m_registry.VerifyValue(QStringLiteral("N")), 0);
    EXPECT_EQ(m_registry.DeleteValue(QStringLiteral("N")), 0);

    // A failed open leaves no key behind, so nothing is written to the key opened before.
    EXPECT_EQ(m_registry.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing")), 0);
    // The path is recorded even when the open fails, so GetPath does not tell whether a key is
    // open.
    EXPECT_EQ(m_registry.GetPath(), QStringLiteral("Software\\Missing"));
    EXPECT_EQ(m_registry.Write(QStringLiteral("N"), 2), 0);

    EXPECT_EQ(m_registry.VerifyKey(HKEY_CURRENT_USER, QStringLiteral("Software")), 1);
    // VerifyKey also moves the object to the key it finds. The first call leaves Software open,
    // this one looks beneath it, and GetKey then gives the joined path.
    EXPECT_EQ(m_registry.VerifyKey(QStringLiteral("Vorlin\\Test")), 1);
    EXPECT_EQ(m_registry.GetKey().path(), QStringLiteral("HKEY_CURRENT_USER\\") + keyPath);

    // Created keys are volatile: usable now, gone from the store.
    EXPECT_EQ(m_registry.CreateKey(HKEY_CURRENT_USER, keyPath + QStringLiteral("\\Session")), 1);
    EXPECT_TRUE(m_registry.GetKey().isVolatile());
    EXPECT_EQ(m_registry.Write(QStringLiteral("S"), QStringLiteral("now")), 1);
    QString text;
    EXPECT_EQ(m_registry.Read(QStringLiteral("S"), text), 1);
    EXPECT_EQ(text, QStringLiteral("now"));
    EXPECT_EQ(m_registry.DeleteValueKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Vorlin")), 0); // not empty
    EXPECT_EQ(m_registry.DeleteValueKey(HKEY_CURRENT_USER, keyPath + QStringLiteral("\\Session")), 1);
    // m_registry was last set to Session, and reading through it has to fail once that key is
    // deleted.
    EXPECT_EQ(m_registry.Read(QStringLiteral("S"), text), 0);

    m_registry.Close();
    EXPECT_EQ(m_registry.Write(QStringLiteral("N"), 3), 0);

    // The default key is the machine root.
    CRegistry machine;
    EXPECT_EQ(machine.GetKey(), RegistryKey(HKEY_LOCAL_MACHINE));
}
