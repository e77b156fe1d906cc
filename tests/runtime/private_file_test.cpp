// A private file (the settings, the pending writes) is replaced only by a file the disk took
// whole: a disk that fills before, inside or at the last byte of it leaves the older file as
// it was and is told; with room, the new one is there whole, readable by its owner alone.
#include "runtime/Settings.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

TEST(PrivateFile, ADiskThatFillsWhileItIsWrittenLeavesTheOlderFileWhole)
{
    const QByteArray older(300, 'a');
    const QByteArray newer = QByteArray(5000, 'b') + "\nEND\n";
    const struct {
        const char* what;
        rlim_t room;  // bytes the disk takes of a file
    } cases[] = {
        {"no room at all", 0},
        {"room for some bytes", 10},
        {"room for all but the last byte", rlim_t(newer.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.path() + "/privado.ini";
        ASSERT_TRUE(rt::writePrivateFile(path, older));
        bool written = true;
        {
            const testsupport::FileSizeLimit full(c.room);
            written = rt::writePrivateFile(path, newer);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(contentOf(path), older);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"privado.ini"}) << "nothing partial beside it";
    }
    QTemporaryDir dir;
    const QString path = dir.path() + "/privado.ini";
    ASSERT_TRUE(rt::writePrivateFile(path, older));
    EXPECT_TRUE(rt::writePrivateFile(path, newer));
    EXPECT_EQ(contentOf(path), newer);
    EXPECT_EQ(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
