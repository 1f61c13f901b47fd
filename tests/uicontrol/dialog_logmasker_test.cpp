#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <random>

#include "dialog/clogmasker.h"
#include "printtext.h"

TEST(LogMasker, TakesOutWhatIsPersonalAndNothingElse)
{
    const KV::CLogMasker masker({"88001234", "8800", "ab", "中信-1001"});
    const struct
    {
        const char *line;
        const char *masked;
    } cases[] = {
        {"password=geheim, next", "password=***, next"},
        {"{\"loginPassword\":\"a b\\nc\",\"x\":1}", "{\"loginPassword\":\"***\",\"x\":1}"},
        {"{\\\"accessToken\\\":\\\"abc\\\"}", "{\\\"accessToken\\\":\\\"***\\\"}"},
        {"PWD = 'x y' ok", "PWD = '***' ok"},
        {"<password>abc</password>", "<password>***</password>"},
        {"token=abc&user=u1", "token=***&user=u1"},
        {"Authorization: Bearer abcdef.123", "Authorization: ***"},
        {"Cookie: sid=1; other=2", "Cookie: ***"},
        {"api_key:xyz secret-id => 9", "api_key:*** secret-id => ***"},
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

/// A way of writing something down, with %1 where the personal part stands.
TEST(LogMasker, KnowsTheWaysInWhichSecretsAreWritten)
{
    const KV::CLogMasker masker;
    const char *forms[] = {
        "password=%1",
        "password=%1, user=x",
        "PASSWORD1 : %1",
        "db.password=%1;pooling=1",
        "loginPwd:=%1",
        "password=%1|seat=3",
        "user[password]=%1",
        "password[%1] ok",
        "f?password=%1&x=1",
        "x=1&access_token=%1#top",
        "get /a?x=1&sig=%1 200",
        "password%3D%1",
        "(pwd=%1)",
        "<Password>%1</Password>",
        "<pwd>\n    %1\n</pwd>",
        "<wsse:Password Type=\"text\">%1</wsse:Password>",
        "<property name=\"password\" value=\"%1\"/>",
        "{\"name\":\"apiKey\",\"value\":\"%1\"}",
        "{\"password\":\"%1\",\"x\":1}",
        "{\"password\": \"a\\\"b%1\", \"x\":1}",
        "{\"password\":\"a\\n%1\"}",
        "{'pwd': '%1'}",
        "{\\\"password\\\":\\\"%1\\\",\\\"x\\\":1}",
        "{\\\"password\\\":\\\"a\\\\\\\"b%1\\\",\\\"x\\\":1}",
        "{\\\\\\\"token\\\\\\\":\\\\\\\"%1\\\\\\\"}",
        "{\"tokens\":[\"abc\",\"%1\"],\"x\":1}",
        "{\"credential\":{\"k\":{\"a\":1},\"b\":\"%1\"},\"x\":1}",
        "\"password\":\n    \"%1\",",
        "token=“a %1”",
        "mysql --password %1 -h x",
        "run --api-key %1",
        "run -pwd '%1'",
        "https://me:%1@host/x",
        "https://me:a@%1@host/x",
        "https://%1@host/x",
        "Authorization: Bearer %1",
        "Proxy-Authorization: Digest username=\"x\", response=\"%1\"",
        "curl -H \"Authorization: Basic %1\" http://x",
        "curl -H 'X-Api-Key: %1' http://x",
        "{\"Cookie\":\"sid=1; b=%1\"}",
        "Set-Cookie: JSESSIONID=%1; Path=/",
        "JSESSIONID=%1",
        "sid=%1",
        "pass=%1",
        "pin: %1",
        "otp=%1",
        "auth_code=%1",
        "8=FIX.4.2\x01"
        "35=A\x01"
        "553=u\x01"
        "554=%1\x01"
        "10=1",
        "35=A|554=%1|10=1",
        "35=A^A925=%1^A10=1",
        "密码：%1",
        "密码:%1",
        "密码=%1",
        "密码 %1",
        "密码为%1",
        "密码是：%1",
        "密码[%1]",
        "密码（%1）",
        "密码【%1】",
        "密码“%1”",
        "密码%1",
        "\"交易密码\":\"%1\"",
        "修改口令 旧口令=%1 新",
        "动态码 %1",
        "授权码：%1",
        "-----BEGIN RSA PRIVATE KEY-----\nMIIE/+%1\n9%1==\n-----END RSA PRIVATE KEY-----\nnext",
        "%1\n9%1==\n-----END PRIVATE KEY-----\nnext",
        "\"-----BEGIN PRIVATE KEY-----\\n%1\\n-----END\"",
    };
    for (const QString secret : {"Geheim7xQ", "7391Secret4"}) {
        for (const char *form : forms) {
            QString line = QString::fromUtf8(form);
            line = line.replace("%1", secret);
            const QString masked = QString::fromUtf8(masker.masked(line.toUtf8()));
            EXPECT_FALSE(masked.contains(secret)) << line.toStdString() << " -> " << masked.toStdString();
            EXPECT_TRUE(masked.contains("***")) << line.toStdString();
        }
    }
    const struct
    {
        const char *line;
        const char *masked;
    } cases[] = {
        {"password=Pa,w&0;r)d<e>f\"g'h|i\\j user=x", "password=*** user=x"},
        {"password=abc,user=x", "password=***,user=x"},
        {"{\"password\":\"a\\\"b\",\"price\":10}", "{\"password\":\"***\",\"price\":10}"},
        {"{\"password\":123456,\"price\":10}", "{\"password\":***,\"price\":10}"},
        {"{\"msg\":\"password=abc\",\"price\":10}", "{\"msg\":\"password=***\",\"price\":10}"},
        {"password=\"\", price=10", ""},
        {"password=, price=10", ""},
        {"password=\n2026-11-21 09:30", ""},
        {"user:\n2026-11-21 09:30", ""},
        {"密码为空，密码 错误，重置密码成功", ""},
        {"getToken() basic settings, bypass=off", ""},
        {"ssh://git@host:22/x", ""},
        {"clientOrderId=20261121000123", ""},
    };
    for (const auto &each : cases)
        EXPECT_EQ(masker.masked(each.line).toStdString(), *each.masked != '\0' ? each.masked : each.line);
}

TEST(LogMasker, KnowsTheWaysInWhichAccountsAreWritten)
{
    const KV::CLogMasker masker({"70012345", "8800"});
    const char *forms[] = {
        "账号[%1]",
        "账号：%1",
        "资金账户%1登录",
        "账号（%1）",
        "账户“%1”",
        "\"资金账号\":\"%1\"",
        "客户编号 %1",
        "用户名=%1",
        "UserID=[%1]",
        "InvestorID:%1",
        "{\"account_id\":%1}",
        "{\\\"fundAccount\\\":\\\"%1\\\"}",
        "<acctNo>%1</acctNo>",
        "cust_no=%1",
        "uid=%1",
        "mobile: %1",
        "bankCard=%1",
        "id_no=%1",
        "login=%1",
        "account=ab%1",
        "user=%1x",
        "35=D|1=%1|55=x",
        "35=D\x01"
        "1=%1\x01"
        "55=x",
        "?account=%1&x=1",
        "account%3D%1",
    };
    for (const char *form : forms) {
        QString line = QString::fromUtf8(form);
        line = line.replace("%1", "9004123");
        const QString masked = QString::fromUtf8(masker.masked(line.toUtf8()));
        EXPECT_FALSE(masked.contains("0041")) << line.toStdString() << " -> " << masked.toStdString();
        EXPECT_TRUE(masked.contains("***")) << line.toStdString();
    }
    const struct
    {
        const char *line;
        const char *masked;
    } cases[] = {
        {"user70012345.log 70012345CNY _70012345_", "user***45.log ***45CNY _***45_"},
        {"x8800 8800y 88001 8800", "x8800 8800y 88001 ***"},
        {"170012345 700123456", ""},
        {"card: 6222 0202 0011 2233 445", "card: ***45"},
        {"电话 138-1234-5678", "电话 ***78"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(masker.masked(each.line).toStdString(), *each.masked != '\0' ? each.masked : each.line);
}

/// What an expression cannot be matched against within its limits must not let the rest of the lines pass.
TEST(LogMasker, ALineThatIsTooInvolvedIsLeftOutAndTheOthersAreMasked)
{
    const KV::CLogMasker masker;
    const QByteArray nested = "credential=" + QByteArray(300000, '{') + "hidden\n";
    EXPECT_EQ(masker.masked("password=abc\n" + nested + "token=xyz\nend").toStdString(),
              QString("password=***\n［此行无法检查，省略 %1 字节］\ntoken=***\nend").arg(nested.size()).toStdString());
}

/// A line of a megabyte that is made to be tried again and again costs seconds at most.
TEST(LogMasker, NoLineTakesLongerThanItsLength)
{
    const KV::CLogMasker masker({"70012345"});
    for (const char *piece :
         {"user", "eyJ", "password", "password\"", "bearer ", "://", "://a:b", "密码", "账号", "token=", "<pwd ", "a",
          "1", "8=", "|554", "\\\"", "-----BEGIN PRIVATE KEY-----", "?sig=", "--pin "}) {
        const QByteArray line = QByteArray(piece).repeated((1 << 20) / int(std::strlen(piece))) + " password=Geheim7\n";
        std::clock_t before = std::clock();
        const QByteArray masked = masker.masked(line);
        EXPECT_LT(double(std::clock() - before) / CLOCKS_PER_SEC, 10) << piece;
        EXPECT_FALSE(masked.contains("Geheim7")) << piece;
    }
}
