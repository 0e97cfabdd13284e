/*
 * Tests the signed ad-setting request: MD5 hex digests, the sign computed over sorted parameters,
 * the form body posted to a loopback HTTP server, and fetching a target page address from the
 * service's JSON reply. ExampleParameters and ConfigFor describe the same six parameters in two
 * ways. A signature built by hand from ExampleParameters can therefore be checked against what
 * BuildAdParameters and FetchAdTargetUrl send. Each network test starts its own CLoopbackServer,
 * whose handler answers every request, then reads back the requests the server saw to check
 * method, target and body.
 */
#include "online/AdRequest.h"

#include "app/Roads.h"
#include "framework/Text.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>

namespace quenx {
namespace {

using test::CLoopbackServer;
using test::HttpAnswer;
using test::SeenRequest;
using test::ServerAnswer;

// Milliseconds for 1700000000 seconds: the seconds times 1000, so the last three digits are zero,
// as BuildAdParameters is expected to produce from that second count.
constexpr wchar_t kTs[] = L"1700000000000";

// The names match what BuildAdParameters gives for ConfigFor with the same channel, so hand-built
// signatures here match what the fetch functions send; an empty channel stays as a name with an
// empty value.
AdParameters ExampleParameters(const std::wstring& channel = L"0000")
{
    return {{L"clientType", L"DF_Corvane"}, {L"clientVersion", L"21.0"}, {L"channelNo", channel},
            {L"language", L"zh_cn"},        {L"type", L"7"},              {L"ts", kTs}};
}

// Sets only the fields the request tests vary or read back; everything else keeps SetupConfig's
// defaults.
SetupConfig ConfigFor(const std::wstring& server, const std::wstring& channel = L"0000")
{
    SetupConfig config;
    config.globalServer = server;
    config.channel = channel;
    config.version = L"21.0";
    config.language = L"zh_cn";
    return config;
}

// The name=value pairs of a form body, split at "&" and the first "=".
std::map<std::string, std::string> FormFields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // Uses <= so a trailing '&' or an empty body still yields one last, empty pair; an empty body
    // gives the single field "" with value "".
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        // A pair without '=' keeps its whole text as the name and an empty value; a repeated name
        // keeps the last value. Example: "a=b=c" gives name "a" and value "b=c".
        fields[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return fields;
}

CLoopbackServer::Handler Replying(const std::string& json)
{
    // Captures the text by value, so the handler stays valid after the caller's string is gone;
    // every request gets status 200 with the same body.
    return [json](const SeenRequest&) { return HttpAnswer(200, json); };
}

TEST(Md5HexUpper, Rfc1321TestSuite)
{
    const struct {
        const wchar_t* text;
        const wchar_t* digest;
    } cases[] = {
        {L"", L"D41D8CD98F00B204E9800998ECF8427E"},
        {L"a", L"0CC175B9C0F1B6A831C399E269772661"},
        {L"abc", L"900150983CD24FB0D6963F7D28E17F72"},
        {L"message digest", L"F96B697D7CB7938D525A2F31AAF161D0"},
        {L"abcdefghijklmnopqrstuvwxyz", L"C3FCD3D76192E4007DFB496CCA67E13B"},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", L"D174AB98D277D9F5A5611C2C9F419D9F"},
        {L"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // The input text is streamed on failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(Md5HexUpper(c.text), c.digest) << WideToUtf8(c.text);
}

TEST(Md5HexUpper, HashesTheUtf8Bytes)
{
    // A non-ASCII wide text is hashed as its UTF-8 bytes: two bytes for the first character and
    // three for the second.
    EXPECT_EQ(Md5HexUpper(L"\u00e9\u4e2d"), L"F06FD4F6FA9601B2B8D793FF0F2E65F1");
}

TEST(SignParameters, ExampleSignedText)
{
    // The signed text is the path, '?', the items sorted and joined with '&', then "&key=" with
    // the value of the first sorted item, here channelNo's 0000.
    const std::wstring signedText = L"/api/v3/adSetting?channelNo=0000&clientType=DF_Corvane&clientVersion=21.0"
                                    L"&language=zh_cn&ts=1700000000000&type=7&key=0000";
    EXPECT_EQ(SignParameters(ExampleParameters(), kAdSettingPath), Md5HexUpper(signedText));
    // Pins the digest itself, which also appears as the sign in the body test below.
    EXPECT_EQ(SignParameters(ExampleParameters(), kAdSettingPath), L"8FC91596F6E289F48112FA0FEBE61FDC");
}

TEST(SignParameters, EmptyChannelIsLeftOutAndTheKeyCarriesTheClientType)
{
    // With an empty channelNo the item is dropped, clientType sorts first, and the key becomes its
    // value.
    const std::wstring signedText = L"/api/v3/adSetting?clientType=DF_Corvane&clientVersion=21.0"
                                    L"&language=zh_cn&ts=1700000000000&type=7&key=DF_Corvane";
    EXPECT_EQ(SignParameters(ExampleParameters(L""), kAdSettingPath), Md5HexUpper(signedText));
}

TEST(SignParameters, SignInAnyLetterCaseIsNotSigned)
{
    AdParameters parameters = ExampleParameters();
    const std::wstring plain = SignParameters(parameters, kAdSettingPath);
    // Names that differ from "sign" only in letter case are left out of the signed text, just like
    // "sign" itself.
    parameters[L"sign"] = L"X";
    parameters[L"SiGn"] = L"Y";
    EXPECT_EQ(SignParameters(parameters, kAdSettingPath), plain);
}

TEST(SignParameters, ItemsSortAsWholeTextsAndNothingGivesAQuestionMarkOnly)
{
    // By name "a" comes before "a-"; by the whole item "a-=1" comes before "a=2" ('-' < '=').
    EXPECT_EQ(SignParameters({{L"a-", L"1"}, {L"a", L"2"}}, L"/p"), Md5HexUpper(L"/p?a-=1&a=2&key=1"));
    // Units compare as unsigned numbers: a full-width letter sorts after every ASCII one.
    EXPECT_EQ(SignParameters({{L"\uff21", L"1"}, {L"b", L"2"}}, L"/p"), Md5HexUpper(L"/p?b=2&\uff21=1&key=2"));
    // With no items, the signed text is only the path and '?', with no key part; an item with an
    // empty value is dropped in the same way, so it gives the same text.
    EXPECT_EQ(SignParameters({}, L"/p"), Md5HexUpper(L"/p?"));
    EXPECT_EQ(SignParameters({{L"x", L""}}, L"/p"), Md5HexUpper(L"/p?"));
}

TEST(BuildAdParameters, TimeStampIsMillisecondsWithZeroLastDigits)
{
    // 1700000000 seconds becomes kTs; the empty channel still appears as channelNo with an empty
    // value.
    const AdParameters parameters = BuildAdParameters(ConfigFor(L"http://x", L""), 1700000000);
    EXPECT_EQ(parameters.at(L"ts"), kTs);
    EXPECT_EQ(parameters.at(L"channelNo"), L"");
    std::wstring names;
    // The expected list is in name order, as iteration over AdParameters gives it.
    for (const auto& [name, value] : parameters) names += name + L",";
    EXPECT_EQ(names, L"channelNo,clientType,clientVersion,language,ts,type,");
}

TEST(SendSignedRequest, DefaultBodyInNameOrderWithTheSign)
{
    CLoopbackServer server(Replying(R"({"code":"0"})"));
    std::wstring reply;
    // The target is the path alone; the body carries every parameter plus the sign.
    ASSERT_TRUE(SendSignedRequest(ExampleParameters(), server.BaseUrl(), kAdSettingPath, reply));
    EXPECT_EQ(reply, LR"({"code":"0"})");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v3/adSetting");
    // Fields appear in name order, so sign falls between language and ts; values are sent as they
    // are, without percent-encoding.
    EXPECT_EQ(requests[0].body, "channelNo=0000&clientType=DF_Corvane&clientVersion=21.0&language=zh_cn"
                                "&sign=8FC91596F6E289F48112FA0FEBE61FDC&ts=1700000000000&type=7");
}

TEST(SendSignedRequest, EmptyChannelIsStillSent)
{
    CLoopbackServer server(Replying(R"({"code":"0"})"));
    std::wstring reply;
    ASSERT_TRUE(SendSignedRequest(ExampleParameters(L""), server.BaseUrl(), kAdSettingPath, reply));
    // The sign leaves out the empty channel, while the body below still sends "channelNo=".
    const std::string sign = WideToUtf8(SignParameters(ExampleParameters(L""), kAdSettingPath));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "channelNo=&clientType=DF_Corvane&clientVersion=21.0&language=zh_cn&sign=" +
                                             sign + "&ts=1700000000000&type=7");
}

TEST(SendSignedRequest, AmpersandAndEqualsInValuesAreSentAndSignedUnchanged)
{
    AdParameters parameters = ExampleParameters();
    // A value holding '&' and '=' is escaped neither in the body nor in the signed text, so the
    // body shows what looks like an extra x=1 field.
    parameters[L"clientVersion"] = L"2&x=1";
    CLoopbackServer server(Replying(R"({"code":"0"})"));
    std::wstring reply;
    ASSERT_TRUE(SendSignedRequest(parameters, server.BaseUrl(), kAdSettingPath, reply));
    const std::wstring signedText = L"/api/v3/adSetting?channelNo=0000&clientType=DF_Corvane&clientVersion=2&x=1"
                                    L"&language=zh_cn&ts=1700000000000&type=7&key=0000";
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "channelNo=0000&clientType=DF_Corvane&clientVersion=2&x=1&language=zh_cn&sign=" +
                                             WideToUtf8(Md5HexUpper(signedText)) + "&ts=1700000000000&type=7");
}

TEST(SendSignedRequest, StatusOtherThan200Fails)
{
    // The body is valid JSON, so only the status can cause the failure.
    CLoopbackServer server([](const SeenRequest&) { return HttpAnswer(500, std::string(R"({"code":"0"})")); });
    std::wstring reply = L"before";
    EXPECT_FALSE(SendSignedRequest(ExampleParameters(), server.BaseUrl(), kAdSettingPath, reply));
    // A failed request leaves the output reply as it was.
    EXPECT_EQ(reply, L"before");
}

TEST(FetchAdTargetUrl, RoundTripAgainstTheService)
{
    CLoopbackServer server(Replying(
        R"({"code":"0","rs":[{"adId":"1","targetUrl":"http://pages.example/first"},{"targetUrl":"http://pages.example/second"}]})"));
    // The clock read just before and just after the call brackets the timestamp the fetch puts in
    // the request.
    const long long before = static_cast<long long>(std::time(nullptr));
    // Two settings come back, and the first one's targetUrl is the answer.
    EXPECT_EQ(FetchAdTargetUrl(ConfigFor(server.BaseUrl())), L"http://pages.example/first");
    const long long after = static_cast<long long>(std::time(nullptr));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/v3/adSetting");
    auto fields = FormFields(requests[0].body);
    // Seven fields: the six parameters plus sign.
    EXPECT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields["channelNo"], "0000");
    EXPECT_EQ(fields["clientType"], "DF_Corvane");
    EXPECT_EQ(fields["clientVersion"], "21.0");
    EXPECT_EQ(fields["language"], "zh_cn");
    EXPECT_EQ(fields["type"], "7");
    const std::string ts = fields["ts"];
    ASSERT_GE(ts.size(), 4u);
    EXPECT_EQ(ts.substr(ts.size() - 3), "000");
    // Dividing by 1000 gives whole seconds, which must lie between before and after.
    const long long seconds = std::stoll(ts) / 1000;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    // The sign is recomputed over the expected parameters with the timestamp actually sent,
    // checking the signing chain end to end.
    AdParameters sent = ExampleParameters();
    sent[L"ts"] = Utf8ToWide(ts);
    EXPECT_EQ(fields["sign"], WideToUtf8(SignParameters(sent, kAdSettingPath)));
}

TEST(FetchAdTargetUrl, NoPageUnlessTheServiceNamesOne)
{
    const struct {
        int status;
        const char* reply;
        const char* why;
    } cases[] = {
        {500, R"({"code":"0","rs":[{"targetUrl":"http://x"}]})", "status 500"},
        {204, "", "status 204"},
        {200, R"({"code":"1","rs":[{"targetUrl":"http://x"}]})", "code is not 0"},
        {200, R"({"code":"0"})", "no rs"},
        {200, R"({"code":"0","rs":[]})", "empty rs"},
        {200, R"({"code":"0","rs":[{"adId":"7"},{"targetUrl":"http://x"}]})", "first setting has no targetUrl"},
        {200, R"({"code":"0","rs":[{"targetUrl":""}]})", "empty targetUrl"},
        {200, "<html>not json</html>", "not JSON"},
        {200, R"({"code":0,"rs":[{"targetUrl":"http://x"}]})", "code as a number"},
    };
    // Each case gets a fresh server so its request count is its own; each one must still send
    // exactly one request and yield no address.
    for (const auto& c : cases) {
        CLoopbackServer server([&c](const SeenRequest&) { return HttpAnswer(c.status, std::string(c.reply)); });
        EXPECT_EQ(FetchAdTargetUrl(ConfigFor(server.BaseUrl())), L"") << c.why;
        EXPECT_EQ(server.Requests().size(), 1u) << c.why;
    }
}

TEST(FetchAdTargetUrl, UnusableServerGivesNoPage)
{
    // None of these reaches a server, so no request count is checked: empty, not a URL, a non-http
    // scheme, and a port that refuses connections.
    for (const std::wstring& server : {std::wstring(), std::wstring(L"not a server"), std::wstring(L"ftp://127.0.0.1"),
                                      L"http://127.0.0.1:" + std::to_wstring(test::RefusedPort())})
        EXPECT_EQ(FetchAdTargetUrl(ConfigFor(server)), L"") << WideToUtf8(server);
}

TEST(FetchInfoPageAddress, NamesThePageTheServiceGives)
{
    CLoopbackServer server(Replying(R"({"code":"0","rs":[{"targetUrl":"http://pages.example/welcome"}]})"));
    const SetupConfig config = ConfigFor(server.BaseUrl());
    const std::wstring address = FetchInfoPageAddress(config);
    EXPECT_EQ(address, L"http://pages.example/welcome");
    // The query is appended in the order clientType, channelNo, clientVersion, not sorted, and
    // carries no sign.
    EXPECT_EQ(BuildInfoPageUrl(address, config),
              L"http://pages.example/welcome?clientType=DF_Corvane&channelNo=0000&clientVersion=21.0");
    ASSERT_EQ(server.Requests().size(), 1u);
    // Confirms the address came from a signed request.
    EXPECT_NE(server.Requests()[0].body.find("&sign="), std::string::npos);
}

TEST(FetchInfoPageAddress, EmptyWhenTheServiceNamesNone)
{
    // rs null is accepted but names no setting, so the address is empty.
    CLoopbackServer server(Replying(R"({"code":"0","rs":null})"));
    EXPECT_EQ(FetchInfoPageAddress(ConfigFor(server.BaseUrl())), L"");
}

} // namespace
} // namespace quenx
