/*
 * Exercises CCloudTransfer::Post against a loopback HTTP server that records every request and
 * answers with scripted pieces and pauses. It also covers the free helpers BuildUserAgent and
 * DecodeUnicodeEscapes. Each network test builds a server from a handler made by Always, calls
 * PostTo, and then checks three things: the success flag, lastStatus and the wide reply. Through
 * server.Requests() it also checks what went over the wire. The reply starts as a sentinel text,
 * so a test can tell that a failed Post left it unchanged. The timing tests measure wall-clock
 * time around Post to check the connect and whole-exchange time-outs.
 */
#include "online/CloudTransfer.h"

#include "framework/Text.h"
#include "tests/support/LoopbackServer.h"

#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quenx {
namespace {

using namespace std::chrono_literals;
using test::CLoopbackServer;
using test::HttpAnswer;
using test::SeenRequest;
using test::ServerAnswer;

// Wraps one scripted answer into a handler that ignores the request and gives that same answer to
// every request the server sees.
CLoopbackServer::Handler Always(ServerAnswer answer)
{
    // The answer is captured by value, so the handler does not depend on the caller's variable
    // staying alive.
    return [answer](const SeenRequest&) { return answer; };
}

// Posts `body` to `url` and keeps the outcome.
struct PostResult {
    // The value Post returned.
    bool ok = false;
    // Holds the HTTP status when a server answered, and otherwise a Windows error code such as
    // ERROR_INTERNET_CANNOT_CONNECT or ERROR_FILE_TOO_LARGE, as the tests below expect.
    int lastStatus = 0;
    std::wstring reply;
    // Wall time of the Post call alone, excluding the construction and setup of the transfer.
    std::chrono::milliseconds took{0};
};

// Both time-outs are in milliseconds: passing 500 makes the connect attempt end after about half a
// second in the connect test below.
PostResult PostTo(const std::wstring& url, const std::wstring& body = L"a=1", int connectTimeout = 15000,
                  int exchangeTimeout = 30000)
{
    CCloudTransfer transfer;
    transfer.connectTimeout = connectTimeout;
    transfer.exchangeTimeout = exchangeTimeout;
    PostResult result;
    // Sentinel: Post writes the reply only on success, so every failure test expects this exact
    // text back.
    result.reply = L"untouched";
    // The clock starts after the transfer is configured, so took measures only Post itself.
    const auto start = std::chrono::steady_clock::now();
    result.ok = transfer.Post(url, body, result.reply);
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    result.lastStatus = transfer.lastStatus;
    return result;
}

TEST(BuildUserAgent, NamesTheRunningProgram)
{
    // The expected text includes the test executable's own file name, so renaming the test binary
    // changes this expectation.
    EXPECT_EQ(BuildUserAgent(), L"Corvane/1.0 (test_online.exe 1.0; Windows NT 6.1)");
}

TEST(DecodeUnicodeEscapes, Table)
{
    // Each case is decoded in place, and why labels a failure. The scan matches a backslash
    // followed by a lower-case u and exactly four hex digits of either case, whatever comes
    // before. Two backslashes then u0041 give one backslash then A, because the second backslash
    // starts the match. Surrogate halves are written as separate units, not combined. Short,
    // cut-off or non-hex sequences and other escapes are left verbatim. A decoded zero unit stays
    // in the string.
    const struct {
        std::wstring in;
        std::wstring out;
        const char* why;
    } cases[] = {
        {L"", L"", "empty"},
        {L"\\u0041", L"A", "one escape"},
        {L"x\\u0041y\\u0042", L"xAyB", "escapes between text"},
        {L"\\\\u0041", L"\\A", "an escaped backslash before the escape: a backslash and A"},
        {L"\\u00e9\\u00E9", L"\u00e9\u00e9", "both letter cases of hexadecimal digits"},
        {L"\\ud83d\\ude00", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "a surrogate pair becomes its two units"},
        {L"\\u00410", L"A0", "only four digits are taken"},
        {L"\\U0041", L"\\U0041", "upper-case U is no escape"},
        {L"\\u004", L"\\u004", "too short at the end"},
        {L"ab\\u00", L"ab\\u00", "cut off"},
        {L"\\u004g", L"\\u004g", "not a hexadecimal digit"},
        {L"\\n\\\"\\/\\\\", L"\\n\\\"\\/\\\\", "other escapes stay"},
        {L"\\u0000z", std::wstring{wchar_t(0), L'z'}, "a zero unit is kept in the text"},
        {L"\\\\u", L"\\\\u", "backslashes without digits"},
    };
    // Each input is copied first, because the decoder rewrites its argument.
    for (const auto& c : cases) {
        std::wstring text = c.in;
        DecodeUnicodeEscapes(text);
        EXPECT_EQ(text, c.out) << c.why;
    }
}

TEST(CloudTransfer, Status200ReturnsTheReplyAndSendsTheRequestAsBuilt)
{
    // The body is UTF-8, and the check below expects its two-byte sequence to arrive as one wide
    // character.
    CLoopbackServer server(Always(HttpAnswer(200, std::string("{\"code\":\"0\",\"t\":\"caf\xC3\xA9\"}"))));
    // The query string must survive into the request target, and the equals sign inside a value
    // shows the body is sent as given rather than form-encoded.
    const auto result = PostTo(server.BaseUrl() + L"/api/v3/adSetting?x=1", L"name=\u00e9&b=c=d");

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.lastStatus, 200);
    EXPECT_EQ(result.reply, L"{\"code\":\"0\",\"t\":\"caf\u00e9\"}");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const SeenRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/v3/adSetting?x=1");
    // The wide body is sent as UTF-8: the accented letter becomes two bytes, and neither the
    // ampersand nor the extra equals sign is percent-encoded.
    EXPECT_EQ(request.body, "name=\xC3\xA9&b=c=d") << "UTF-8, nothing encoded";
    // Content-Length counts the UTF-8 bytes, not the wide characters: 13 bytes for the 12
    // characters of this body.
    EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.body.size()));
    EXPECT_EQ(request.Header("User-Agent"), WideToUtf8(BuildUserAgent()));
    EXPECT_EQ(request.Header("Accept"), "application/json, text/javascript, */*");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Each header must be sent exactly once, so adding it twice would fail here.
    EXPECT_EQ(request.HeaderCount("Accept"), 1);
    EXPECT_EQ(request.HeaderCount("Content-Type"), 1);
}

TEST(CloudTransfer, AddressWithoutPathPostsToTheRoot)
{
    CLoopbackServer server(Always(HttpAnswer(200, std::string("ok"))));
    // BaseUrl carries no path, so Post must supply the root path itself.
    const auto result = PostTo(server.BaseUrl());
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/");
}

TEST(CloudTransfer, StatusOtherThan200FailsAndLeavesTheReply)
{
    // Status 204 gets an empty body and the others get a body that would otherwise be accepted. A
    // 302 counts as a failure like any other non-200 status, and lastStatus keeps the real code.
    for (const int status : {204, 500, 404, 302}) {
        // Each status gets a new server, so each run has a fresh request list.
        CLoopbackServer server(Always(HttpAnswer(status, status == 204 ? std::string() : std::string("{\"code\":\"0\"}"))));
        const auto result = PostTo(server.BaseUrl() + L"/x");
        EXPECT_FALSE(result.ok) << status;
        EXPECT_EQ(result.lastStatus, status);
        EXPECT_EQ(result.reply, L"untouched") << status;
    }
}

TEST(CloudTransfer, ReplyInSeveralBlocksIsJoined)
{
    std::string body;
    // Builds a comma-separated count of at least 35000 bytes. It is split unevenly at 7000 and
    // 22000 into three contiguous pieces sent 30 ms apart, so Post must keep reading and join them
    // in order.
    for (int i = 0; body.size() < 35000; ++i) body += std::to_string(i) + ",";
    const std::vector<std::string> pieces{body.substr(0, 7000), body.substr(7000, 15000), body.substr(22000)};
    CLoopbackServer server(Always(HttpAnswer(200, pieces, 30ms)));
    const auto result = PostTo(server.BaseUrl() + L"/x");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.reply, Utf8ToWide(body));
}

TEST(CloudTransfer, ZeroByteDropsTheRestOfItsBlock)
{
    // One full read block of x, with a marker at the front and a zero byte at index 100.
    std::string first(CCloudTransfer::kReadBlockBytes, 'x');
    first.replace(0, 5, "head:");
    first[100] = '\0';
    const std::string second = "tail";
    // Each block arrives on its own after a pause, so each read takes exactly one of them.
    CLoopbackServer server(Always(HttpAnswer(200, {first, second}, 150ms)));
    const auto result = PostTo(server.BaseUrl() + L"/x");
    ASSERT_TRUE(result.ok);
    // Only the 100 bytes before the zero survive from the first block, while the next block
    // arrives whole: a zero cuts only the rest of its own block.
    EXPECT_EQ(result.reply, Utf8ToWide(first.substr(0, 100)) + L"tail");
}

TEST(CloudTransfer, EscapesInTheReplyAreDecoded)
{
    // The raw JSON holds a plain escape, a backslash-escaped one and a surrogate-pair escape. Post
    // decodes them by the same rules as the table above: A, one backslash then A, and two
    // surrogate units.
    CLoopbackServer server(Always(HttpAnswer(200, std::string(R"({"a":"\u0041","b":"\\u0041","c":"\ud83d\ude00"})"))));
    const auto result = PostTo(server.BaseUrl() + L"/x");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.reply, std::wstring(L"{\"a\":\"A\",\"b\":\"\\A\",\"c\":\"") + wchar_t(0xD83D) + wchar_t(0xDE00) + L"\"}");
}

TEST(CloudTransfer, InvalidUtf8IsReplacedNotFatal)
{
    // Several byte sequences that are not valid UTF-8 sit between a and z. Post still succeeds,
    // and the bad bytes become U+FFFD.
    CLoopbackServer server(Always(HttpAnswer(200, std::string("a\xFF\xC3(b\xED\xA0\x80z"))));
    const auto result = PostTo(server.BaseUrl() + L"/x");
    ASSERT_TRUE(result.ok);
    // Only the ends and the presence of a replacement character are checked, because the number of
    // replacements is left to the converter.
    EXPECT_EQ(result.reply.front(), L'a');
    EXPECT_EQ(result.reply.back(), L'z');
    EXPECT_NE(result.reply.find(L'\xFFFD'), std::wstring::npos);
}

TEST(CloudTransfer, ReplyIsCappedAtOneMebibyte)
{
    // The limit is inclusive: exactly kMaxReplyBytes is accepted, and one byte more fails with
    // ERROR_FILE_TOO_LARGE and leaves the reply untouched.
    const std::string full(CCloudTransfer::kMaxReplyBytes, 'a');
    {
        CLoopbackServer server(Always(HttpAnswer(200, full)));
        const auto result = PostTo(server.BaseUrl() + L"/x");
        ASSERT_TRUE(result.ok);
        // The body is ASCII, so its byte count equals the wide length.
        EXPECT_EQ(result.reply.size(), full.size());
    }
    {
        CLoopbackServer server(Always(HttpAnswer(200, full + "b")));
        const auto result = PostTo(server.BaseUrl() + L"/x");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.lastStatus, ERROR_FILE_TOO_LARGE);
        EXPECT_EQ(result.reply, L"untouched");
    }
}

TEST(CloudTransfer, RefusedConnectionFailsWithTheLibrarysError)
{
    // Nothing accepts connections on this port, so the connect fails at once. The 5 s bound shows
    // that no time-out had to run out first.
    const auto result = PostTo(L"http://127.0.0.1:" + std::to_wstring(test::RefusedPort()) + L"/x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.lastStatus, ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(result.reply, L"untouched");
    EXPECT_LT(result.took, 5s);
}

// Wine's WinINet connects with a blocking call and leaves the connect time-out unused; there the
// connect only ends when the system gives up (about two minutes).
bool ConnectTimeoutIsHonoured()
{
    // Wine's ntdll exports wine_get_version and Windows' ntdll does not, so a missing export means
    // the connect time-out applies.
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

TEST(CloudTransfer, ConnectThatDoesNotCompleteEndsAtTheConnectTimeout)
{
    if (!ConnectTimeoutIsHonoured()) GTEST_SKIP() << "this WinINet does not limit the connect time";
    test::CStalledListener stalled;
    // Uses a 500 ms connect time-out. The 400 ms floor allows for timer granularity, and the 5 s
    // ceiling shows that the time-out, not the system's own limit, ended the attempt.
    const auto result = PostTo(L"http://127.0.0.1:" + std::to_wstring(stalled.Port()) + L"/x", L"a=1", 500);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.lastStatus, ERROR_INTERNET_TIMEOUT);
    EXPECT_GE(result.took, 400ms);
    EXPECT_LT(result.took, 5s);
}

TEST(CloudTransfer, SlowAnswerIsNotCutByTheConnectTimeout)
{
    ServerAnswer answer = HttpAnswer(200, std::string("late"));
    // The first piece is held back 1200 ms, four times the 300 ms connect time-out. The connection
    // itself succeeds at once, so only the exchange limit may govern the wait for the reply.
    answer.pieces.front().pause = 1200ms;
    CLoopbackServer server(Always(answer));
    const auto result = PostTo(server.BaseUrl() + L"/x", L"a=1", 300);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.reply, L"late");
    EXPECT_GE(result.took, 1100ms);
}

// A server that stalls or trickles its reply holds the exchange no longer than its one deadline,
// whichever part of the reply it holds back.
TEST(CloudTransfer, WholeExchangeEndsAtItsDeadline)
{
    // The headers promise 400 body bytes, so the client keeps reading until they arrive or the
    // deadline passes.
    const std::string headers = "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n";
    const struct Case {
        const char* why;
        ServerAnswer answer;
    } cases[] = {
        {"a byte every 100 ms", HttpAnswer(200, std::vector<std::string>(400, "x"), 100ms)},
        {"no status line for 20 s", ServerAnswer{{{20s, headers + std::string(400, 'x')}}}},
        {"headers, then nothing for 20 s", ServerAnswer{{{0ms, headers + "{\"code\""}, {20s, std::string(392, 'x')}}}},
    };
    // The trickle case would need 40 s for its 400 one-byte pieces, even though no single gap
    // exceeds 100 ms. Only a deadline for the whole exchange, not a per-read one, ends it in time.
    for (const auto& c : cases) {
        CLoopbackServer server(Always(c.answer));
        // The exchange deadline is 1500 ms and the connect limit is left at 15000, so only the
        // exchange deadline can end these cases.
        const auto result = PostTo(server.BaseUrl() + L"/x", L"a=1", 15000, 1500);
        EXPECT_FALSE(result.ok) << c.why;
        EXPECT_EQ(result.lastStatus, ERROR_INTERNET_TIMEOUT) << c.why;
        EXPECT_EQ(result.reply, L"untouched") << c.why;
        // The 1400 ms floor and 3 s ceiling bracket the 1500 ms deadline.
        EXPECT_GE(result.took, 1400ms) << c.why;
        EXPECT_LT(result.took, 3s) << c.why;
    }
    // A reply that is complete before the deadline is taken whole, however it arrives.
    CLoopbackServer server(Always(HttpAnswer(200, std::vector<std::string>(10, "ab"), 50ms)));
    const auto result = PostTo(server.BaseUrl() + L"/x", L"a=1", 15000, 1500);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.reply, L"abababababababababab");
}

TEST(CloudTransfer, AddressesThatAreNotHttpFailWithoutSending)
{
    CLoopbackServer server(Always(HttpAnswer(200, std::string("ok"))));
    const std::wstring port = std::to_wstring(server.Port());
    // The schemeless address names the server's real port, so the empty request list at the end
    // proves it was rejected, not merely unreachable.
    const std::wstring urls[] = {L"", L"not an address", L"127.0.0.1:" + port + L"/x",
                                 L"ftp://127.0.0.1:" + port + L"/x", L"http:///x"};
    for (const auto& url : urls) {
        const auto result = PostTo(url);
        EXPECT_FALSE(result.ok) << WideToUtf8(url);
        // Only "not 200" is required, since the error code differs with the kind of bad address.
        EXPECT_NE(result.lastStatus, 200) << WideToUtf8(url);
        EXPECT_EQ(result.reply, L"untouched");
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(CloudTransfer, SchemeLetterCaseDoesNotMatter)
{
    CLoopbackServer server(Always(HttpAnswer(200, std::string("ok"))));
    const auto plain = PostTo(L"HTTP://127.0.0.1:" + std::to_wstring(server.Port()) + L"/x");
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.reply, L"ok");

    // An https address in capitals is still a secure one: nothing goes to the server in the clear.
    const auto secure = PostTo(L"HTTPS://127.0.0.1:" + std::to_wstring(server.Port()) + L"/x", L"a=1", 3000);
    EXPECT_FALSE(secure.ok);
    EXPECT_NE(secure.lastStatus, 200);
    const auto requests = server.Requests();
    // Index 0 is the request from the plain post above. Any later record comes from the secure
    // attempt and must not be a POST, which would mean the body went out unencrypted.
    for (size_t i = 1; i < requests.size(); ++i) EXPECT_NE(requests[i].method, "POST");
}

// Needs a TLS server whose certificate no authority of the machine vouches for and which names
// another host; tools/check-untrusted-tls.sh starts one and runs this test against it.
TEST(CloudTransfer, UntrustedCertificateGivesNoReply)
{
    const char* url = std::getenv("QUENX_UNTRUSTED_HTTPS_URL");
    if (url == nullptr) GTEST_SKIP() << "QUENX_UNTRUSTED_HTTPS_URL is not set (tools/check-untrusted-tls.sh)";
    const auto result = PostTo(Utf8ToWide(url), L"a=1", 5000);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reply, L"untouched");
    // Any of these certificate errors is accepted, since which one is reported depends on what is
    // checked first.
    const int certificateErrors[] = {ERROR_INTERNET_INVALID_CA, ERROR_INTERNET_SEC_CERT_CN_INVALID,
                                     ERROR_INTERNET_SEC_CERT_DATE_INVALID, ERROR_INTERNET_SEC_CERT_ERRORS,
                                     ERROR_INTERNET_SEC_INVALID_CERT};
    EXPECT_NE(std::find(std::begin(certificateErrors), std::end(certificateErrors), result.lastStatus),
              std::end(certificateErrors))
        << "lastStatus " << result.lastStatus;
    // Printed so a run's output shows which certificate error this system gave.
    std::printf("untrusted certificate: lastStatus %d\n", result.lastStatus);
}

} // namespace
} // namespace quenx
