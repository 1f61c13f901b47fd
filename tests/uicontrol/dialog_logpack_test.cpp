#include <gtest/gtest.h>

#include <KZip>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <random>
#include <thread>

#include "dialog/clogmasker.h"
#include "dialog/clogpacker.h"
#include "printtext.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

class LogPacking : public testing::Test
{
protected:
    LogPacking() : formerTemp(qgetenv("TMPDIR"))
    {
        QDir(folder.path()).mkpath("tmp");
        qputenv("TMPDIR", QFile::encodeName(folder.filePath("tmp")));
    }
    ~LogPacking() override
    {
        EXPECT_EQ(QDir(folder.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
        if (formerTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", formerTemp);
    }

    void write(const QString &name, const QByteArray &contents)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    KV::LogPackRequest request() const
    {
        KV::LogPackRequest made;
        made.files = KV::listLogFiles(folder.path());
        return made;
    }

    /// "name: contents" of each file in a pack.
    static QMap<QString, QByteArray> contents(const KV::LogPack &pack)
    {
        QMap<QString, QByteArray> files;
        KZip zip(pack.path);
        if (!zip.open(QIODevice::ReadOnly))
            return {{pack.problem, {}}};
        for (const QString &name : zip.directory()->entries())
            files[name] = zip.directory()->file(name)->data();
        return files;
    }

    QTemporaryDir folder;
    QByteArray formerTemp;
};

} // namespace

TEST(LogMasker, TakesOutWhatIsPersonalAndNothingElse)
{
    const KV::CLogMasker masker({"88001234", "8800", "ab", "中信-1001"});
    const struct
    {
        const char *line;
        const char *masked;
    } cases[] = {
        {"password=geheim, next", "password=***, next"},
        {"{\"loginPassword\":\"a b\\nc\",\"x\":1}", "{\"loginPassword\":\"***\\nc\",\"x\":1}"},
        {"{\\\"accessToken\\\":\\\"abc\\\"}", "{\\\"accessToken\\\":\\\"***\\\"}"},
        {"PWD = 'x y' ok", "PWD = '***' ok"},
        {"<password>abc</password>", "<password>***</password>"},
        {"token=abc&user=u1", "token=***&user=u1"},
        {"Authorization: Bearer abcdef.123", "Authorization: *** ***"},
        {"Cookie: sid=1; other=2", "Cookie: ***"},
        {"api_key:xyz secret-id => 9", "api_key:*** secret-id => 9"},
        {"https://me:pw@host/x", "https://***:***@host/x"},
        {"jwt eyJhbGciOiJI.eyJzdWIiOiIx.c2ln end", "jwt *** end"},
        {"登录 口令：abc 密码 123 令牌为 t0k", "登录 口令：*** 密码 *** 令牌为 ***"},
        {"密码错误，请重试", "密码错误，请重试"},
        {"资金账号 12345678 客户号:987 手机号13812345678", "资金账号 ***78 客户号:987 手机号***78"},
        {"accountId=A1234567 client_id:\"9988\"", "accountId=***67 client_id:\"***\""},
        {"撤单 88001234 成功 8800，880012340", "撤单 ***34 成功 ***，880012340"},
        {"组合 中信-1001。", "组合 ***01。"},
        {"股东 A123456789 x1A123456789", "股东 ***89 x1A123456789"},
        {"身份证 11010519491231002X 完", "身份证 ***2X 完"},
        {"电话 13812345678 时间 1763700000000 价 13812345678.5", "电话 ***78 时间 1763700000000 价 13812345678.5"},
        {"2026-11-21 09:30:00.120 委托 600000 10.05 x 300 单号 202611210000123456", ""},
        {"User click price 10.05 in tradeType 1", ""},
        {"", ""},
        {"***", ""},
    };
    for (const auto &each : cases) {
        const QByteArray wanted = *each.masked != '\0' ? each.masked : each.line;
        EXPECT_EQ(masker.masked(each.line).toStdString(), wanted.toStdString());
        EXPECT_EQ(masker.masked(wanted).toStdString(), wanted.toStdString()) << "masked twice";
    }
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_TRUE(masker.masked(all) == all);
}

/// Whatever stands around it, no secret is left.
TEST(LogMasker, LeavesNoSecretInRandomLines)
{
    const auto seed = std::random_device()();
    std::mt19937 random(seed);
    const KV::CLogMasker masker({"70012345"});
    const QByteArrayList before{"", "x ", "{\"", "登录，", "\t", "user", ", ", "\xff\xfe", "a=1&"};
    const QByteArrayList names{"password", "Token", "pwd", "apiKey", "secret", "sessionId"};
    const QByteArrayList middles{"=", ": ", " = ", "\":\"", "='", "=\"", " : \t"};
    const QByteArrayList after{"", "\n", " end", "\"}", "'", ", 70012345", ";x", "，完"};
    const auto pick = [&random](const QByteArrayList &list) { return list[int(random() % unsigned(list.size()))]; };
    for (int round = 0; round < 5000; ++round) {
        const QByteArray secret = "S3cr" + QByteArray::number(quint64(random()), 36);
        const QByteArray line = pick(before) + pick(names) + pick(middles) + secret + pick(after);
        const QByteArray masked = masker.masked(line);
        ASSERT_FALSE(masked.contains(secret)) << "seed " << seed << ": " << line.toStdString();
        ASSERT_FALSE(masked.contains("70012345")) << "seed " << seed << ": " << line.toStdString();
    }
}

TEST_F(LogPacking, FilesThatGrowAndRotateGoAlongAsTheyWereAtTheStart)
{
    QByteArray first;
    while (first.size() < 12 << 20)
        first += "2026-11-21 09:30:00.120 INFO " + QByteArray::number(first.size()) + '\n';
    write("terminal.log", first);
    write("terminal.log.1", "the one before\n");
    KV::LogPack pack;
    const KV::LogPackRequest wanted = request();
    std::thread worker([&] { KV::packLogs(wanted, pack); });
    while (pack.readBytes == 0 && !pack.finished)
        std::this_thread::yield();
    QFile growing(folder.filePath("terminal.log"));
    ASSERT_TRUE(growing.open(QIODevice::Append));
    growing.write("later\n");
    growing.close();
    QFile::remove(folder.filePath("terminal.log.1"));
    QFile::rename(folder.filePath("terminal.log"), folder.filePath("terminal.log.1"));
    write("terminal.log", "new\n");
    worker.join();
    const QMap<QString, QByteArray> all{{"terminal.log", first}, {"terminal.log.1", "the one before\n"}};
    EXPECT_TRUE(contents(pack) == all) << pack.problem.toStdString();
    EXPECT_EQ(pack.totalBytes, first.size() + 15);
    EXPECT_EQ(pack.notes.size(), 0);
}

TEST_F(LogPacking, FilesThatCannotBeReadAreNamedAndTheOthersGoAlong)
{
    write("a.log", "first\n");
    write("b.log", "second\n");
    KV::LogPackRequest wanted = request();
    QFile::remove(folder.filePath("a.log"));
    KV::LogPack pack;
    KV::packLogs(wanted, pack);
    EXPECT_EQ(contents(pack), (QMap<QString, QByteArray>{{"b.log", "second\n"}}));
    EXPECT_EQ(pack.notes.size(), 1);
    EXPECT_TRUE(pack.notes.join("").startsWith("a.log 没有发送：")) << pack.notes.join("").toStdString();
    pack.folder.reset();
    QFile::remove(folder.filePath("b.log"));
    KV::LogPack none;
    KV::packLogs(wanted, none);
    EXPECT_EQ(none.problem, "没有可以读取的日志文件");
#ifdef Q_OS_LINUX
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("c.log"))); // opens, and cannot be read
    wanted.files = {{folder.filePath("c.log"), "c.log", 100, {}, {}, {}}};
    KV::LogPack failing;
    KV::packLogs(wanted, failing);
    EXPECT_TRUE(failing.problem.isEmpty());
    EXPECT_EQ(contents(failing).value("c.log"), "");
#endif
}

#ifdef Q_OS_UNIX
TEST_F(LogPacking, AFileWithoutPermissionIsMarkedInTheList)
{
    write("a.log", "2026-11-21 x\n");
    QFile::setPermissions(folder.path(), QFile::Permissions(0x7555));
    QFile::setPermissions(folder.filePath("a.log"), QFile::Permissions());
    const bool isRoot = geteuid() == 0;
    ASSERT_EQ(isRoot ? seteuid(65534) : 0, 0);
    const QVector<KV::LogFileEntry> files = KV::listLogFiles(folder.path());
    ASSERT_EQ(isRoot ? seteuid(0) : 0, 0);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].problem.startsWith("无法读取：")) << files[0].problem.toStdString();
}

TEST_F(LogPacking, AFullDiskIsSaidAndNothingStays)
{
    QByteArray noise;
    std::mt19937 random(3);
    while (noise.size() < 3 << 20)
        noise += char(random());
    write("a.log", noise);
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t most : {rlim_t(0), rlim_t(1000), rlim_t(1) << 20}) {
        struct rlimit limit = before;
        limit.rlim_cur = most;
        setrlimit(RLIMIT_FSIZE, &limit);
        KV::LogPack pack;
        KV::packLogs(request(), pack);
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_TRUE(pack.problem.contains("磁盘可能已满")) << pack.problem.toStdString();
        EXPECT_TRUE(pack.folder == nullptr);
    }
    std::signal(SIGXFSZ, handler);
    qputenv("TMPDIR", QFile::encodeName(folder.filePath("a.log")));
    KV::LogPack pack;
    KV::packLogs(request(), pack);
    qputenv("TMPDIR", QFile::encodeName(folder.filePath("tmp")));
    EXPECT_TRUE(pack.problem.startsWith("无法创建临时目录")) << pack.problem.toStdString();
}
#endif

TEST_F(LogPacking, LinesOfAnyLengthKeepTheirSecrets)
{
    const QByteArray blanks = QByteArray("word ").repeated((1 << 20) / 5 - 1);
    const struct
    {
        QByteArray file;
        QByteArray packed;
    } cases[] = {
        {"", ""},
        {"\n\n", "\n\n"},
        {"no end password=x", "no end password=***"},
        {blanks + "password=geheim and" + QByteArray(1 << 20, 'x') + "\nnext\n", // the cut goes through the name
         blanks + QString("［此行过长，省略 %1 字节］\nnext\n").arg(19 + (1 << 20)).toUtf8()},
        {QByteArray(3 << 20, 'x'), QString("［此行过长，省略 %1 字节］\n").arg(3 << 20).toUtf8()},
        {QByteArray(3 << 20, 'x') + "\ny", QString("［此行过长，省略 %1 字节］\ny").arg(3 << 20).toUtf8()},
        {QByteArray("password=a\n").repeated(60000), QByteArray("password=***\n").repeated(60000)},
    };
    for (const auto &each : cases) {
        write("a.log", each.file);
        KV::LogPack pack;
        KV::packLogs(request(), pack);
        const QByteArray got = contents(pack).value("a.log", pack.problem.toUtf8());
        EXPECT_TRUE(got == each.packed) << each.file.size() << ": " << got.right(200).toStdString();
    }
}
