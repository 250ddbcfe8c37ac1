#pragma once

#include "TestHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace renewer_test {

struct ZipEntry {
    QByteArray name;
    QByteArray bytes;
    unsigned unixMode = 0100644; // 0: made on DOS, no Unix mode
    QDateTime time = QDateTime(QDate(2010, 12, 15), QTime(9, 30, 10));
};

// Writes a zip archive with minizip; false when it cannot.
bool WriteZip(const QString& path, const QList<ZipEntry>& entries);

// An update page in GBK, as the maker's site writes it.
QByteArray Page(const QString& version, const QStringList& addresses, const QString& md5);

QByteArray Md5(const QByteArray& bytes);
QByteArray FileBytes(const QString& path);

// Every file and folder below `dir` (the updater's own files left out) with its content's MD5,
// mode and time, a line each.
std::string Snapshot(const QString& dir);

// A fresh program folder, download folder and key pair per test; pauses off.
class RenewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Renewer.ini's url (and publickey unless `withKey` is false).
    void WriteIni(const QString& url, bool withKey = true);
    QString InstallValue() const;
    QString PackagePath(const QString& version) const;
    // Signs a package with the test key (or `secretKey`) into "<package>.sig".
    void Sign(const QString& package, const QByteArray& secretKey = {});

    QString m_program;
    QString m_downloads;
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

} // namespace renewer_test
