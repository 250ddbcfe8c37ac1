/*
 * Stores three lengths in an in-memory archive, checks the exact bytes, then loads them back in
 * the same order, since nothing in the bytes tells one value from the next.
 */
#include "corestone/services/vlLenObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

namespace {

TEST(LenObjArchive, MicrometresRoundTripAsEightBytes)
{
    // 1234567.8 rounds up to 1234568, which is 0x12D688, so the bytes start 88 d6 12, low byte
    // first.
    misc::vlLenObj length(1234.5678); // 1234568 µm
    misc::vlRadObj radius(-2.0);
    misc::vlLenObj huge;
    huge.setMicrometres(-(std::int64_t(1) << 62));
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        length.Serialize(ar);
        radius.Serialize(ar);
        huge.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.GetData().toHex(), QByteArray("88d6120000000000" "30f8ffffffffffff" "00000000000000c0"));

    misc::vlLenObj a, c;
    misc::vlRadObj b;
    platform::CMemFile in(file.GetData());
    platform::CArchive ar(&in, platform::CArchive::load);
    a.Serialize(ar);
    b.Serialize(ar);
    c.Serialize(ar);
    EXPECT_EQ(a, length);
    EXPECT_EQ(b.micrometres(), -2000);
    EXPECT_TRUE(b.IsClockwise());
    EXPECT_EQ(c, huge);
    // All 24 bytes are used up by now; the failed load has to leave the old value in place.
    EXPECT_THROW(a.Serialize(ar), platform::CArchiveException);
    EXPECT_EQ(a, length);
}

} // namespace
