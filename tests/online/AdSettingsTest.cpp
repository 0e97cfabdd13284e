/*
 * Tests ParseAdSettings, which turns a service reply into a list of AdSetting records: what it
 * accepts, what it refuses, how each field and its default are read, and how it holds up against
 * hostile input. Table cases feed JSON through the two Read helpers, and the UTF-8 one converts to
 * wide text first. The hostile tests check the depth and size limits against the transfer's
 * maximum reply size. A seeded mutation fuzzer, CReplyMutator, damages valid replies before and
 * after escape decoding to check that the reader never throws. A refused reply must leave the
 * caller's list as it was.
 */
#include "online/AdSettings.h"

#include "framework/Text.h"
#include "online/CloudTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace quenx {
namespace {

// Pairs the parse result with the list, so table cases can check both in one value.
struct ReadResult {
    bool ok = false;
    std::vector<AdSetting> list;
};

ReadResult Read(const std::wstring& text)
{
    ReadResult result;
    result.ok = ParseAdSettings(text, result.list);
    return result;
}

// Converts first, so multibyte test literals reach the reader as decoded characters.
ReadResult Read(const std::string& utf8)
{
    return Read(Utf8ToWide(utf8));
}

TEST(ParseAdSettings, Accepted)
{
    // Taken together, the cases read code as leading blanks, an optional sign and digits up to the
    // first other character, with no digits counting as 0; an rs that is not an array gives no
    // settings.
    const struct {
        const char* json;
        size_t count;
        const char* firstTarget;
        const char* why;
    } cases[] = {
        {R"({"code":"0"})", 0, "", "code 0 and no rs: no settings"},
        {R"({"code":"0","rs":null})", 0, "", "rs null"},
        {R"({"code":"0","rs":{"targetUrl":"http://x"}})", 0, "", "rs an object"},
        {R"({"code":"0","rs":"http://x"})", 0, "", "rs a string"},
        {R"({"code":"0","rs":7})", 0, "", "rs a number"},
        {R"({"code":"abc","rs":[{"targetUrl":"http://x"}]})", 1, "http://x", "code without digits reads as 0"},
        {R"({"code":"","rs":[{"targetUrl":"http://x"}]})", 1, "http://x", "empty code reads as 0"},
        {R"({"code":"  -0junk","rs":[{"targetUrl":"http://x"}]})", 1, "http://x", "blanks, sign, digits, stop"},
        {R"({"code":"0","rs":[null]})", 1, "", "null element: a record with the defaults"},
        {R"({"code":"0","rs":[{},{"targetUrl":"http://second"}]})", 2, "", "first without targetUrl"},
        {R"({"code":"0","rs":[{"targetUrl":"http://a"},{"targetUrl":"http://b"}]})", 2, "http://a", "two elements"},
        {R"( {"extra":[1,{"x":null}],"code":"0","rs":[{"other":true,"targetUrl":"http://x"}]} )", 1, "http://x",
         "unknown members are passed over"},
        {R"({"code":"0","rs":[{"icons":"none","targetUrl":"http://x"}]})", 1, "http://x", "icons not an array"},
        {R"({"code":"0","rs":[{"targetUrl":"caf\u00e9 \ud83d\ude00"}]})", 1, "caf\xC3\xA9 \xF0\x9F\x98\x80",
         "escapes the reader decodes itself"},
    };
    // Every case must be accepted; firstTarget is checked only when a record exists, and an empty
    // one there means the first record kept the empty default.
    for (const auto& c : cases) {
        const auto result = Read(std::string(c.json));
        ASSERT_TRUE(result.ok) << c.why;
        ASSERT_EQ(result.list.size(), c.count) << c.why;
        if (c.count > 0) {
            EXPECT_EQ(result.list[0].targetUrl, Utf8ToWide(c.firstTarget)) << c.why;
        }
    }
}

TEST(ParseAdSettings, Refused)
{
    // A type mismatch in any known field, a bad element anywhere, or any code that is not a string
    // reading 0 is refused.
    const struct {
        const char* json;
        const char* why;
    } cases[] = {
        {"", "empty text"},
        {"not json", "not JSON"},
        {R"({"code":"0")", "cut off"},
        {R"({"code":"0"} x)", "text after the value"},
        {R"([{"code":"0"}])", "root an array"},
        {R"("0")", "root a string"},
        {"null", "root null"},
        {R"({"rs":[]})", "no code"},
        {R"({"code":0})", "code the number 0"},
        {R"({"code":null})", "code null"},
        {R"({"code":false})", "code a boolean"},
        {R"({"code":["0"]})", "code an array"},
        {R"({"code":"1","rs":[{"targetUrl":"http://x"}]})", "code 1"},
        {R"({"code":" -1"})", "code -1"},
        {R"({"code":"99999999999"})", "code beyond the integer range"},
        {R"({"code":"0","rs":["http://x"]})", "element a string"},
        {R"({"code":"0","rs":[7]})", "element a number"},
        {R"({"code":"0","rs":[true]})", "element a boolean"},
        {R"({"code":"0","rs":[[]]})", "element an array"},
        {R"({"code":"0","rs":[{"targetUrl":"http://x"},"later"]})", "a bad element after a good one"},
        {R"({"code":"0","rs":[{"targetUrl":7}]})", "targetUrl a number"},
        {R"({"code":"0","rs":[{"adId":null}]})", "adId null"},
        {R"({"code":"0","rs":[{"adName":["x"]}]})", "adName an array"},
        {R"({"code":"0","rs":[{"adUrl":{}}]})", "adUrl an object"},
        {R"({"code":"0","rs":[{"isTagAdd":"1"}]})", "isTagAdd a string"},
        {R"({"code":"0","rs":[{"openType":true}]})", "openType a boolean"},
        {R"({"code":"0","rs":[{"openType":null}]})", "openType null"},
        {R"({"code":"0","rs":[{"icons":[{"height":32}]}]})", "icon height a number"},
        {R"({"code":"0","rs":[{"icons":[{"width":null}]}]})", "icon width null"},
        {R"({"code":"0","rs":[{"icons":[{"imgUrl":1}]}]})", "icon imgUrl a number"},
        {R"({"code":"0","rs":[{"icons":["http://i"]}]})", "icon a string"},
        {R"({"code":"0","rs":[{"icons":[[]]}]})", "icon an array"},
        {R"({"code":"0","rs":[{"targetUrl":"\ud800"}]})", "escaped lone surrogate"},
        {"{\"code\":\"0\",\"rs\":[{\"targetUrl\":\"a\tb\"}]}", "control character inside a string"},
    };
    for (const auto& c : cases) {
        // The list starts with one marked record, so a refusal that touched the output would show
        // as a changed size or adId.
        std::vector<AdSetting> list(1);
        list[0].adId = L"kept";
        EXPECT_FALSE(ParseAdSettings(Utf8ToWide(c.json), list)) << c.why;
        ASSERT_EQ(list.size(), 1u) << c.why;
        EXPECT_EQ(list[0].adId, L"kept") << c.why;
    }
}

TEST(ParseAdSettings, ReadsEveryFieldAndItsDefault)
{
    // Five records: a full one with four icons, an empty one for the defaults, and three that test
    // how numbers become integers.
    const auto result = Read(std::string(R"({"code":"0","rs":[
        {"adId":"17","adName":"Spring","adUrl":"http://ad","targetUrl":"http://t","isTagAdd":0,"openType":2,
         "icons":[{"height":"32px","width":" 16","imgUrl":"http://i"},{},null,{"height":"-3"}]},
        {},
        {"isTagAdd":2.9,"openType":-2.9},
        {"isTagAdd":10000000000,"openType":-10000000000},
        {"isTagAdd":18446744073709551615,"openType":1e300}]})"));
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.list.size(), 5u);

    const AdSetting& full = result.list[0];
    EXPECT_EQ(full.adId, L"17");
    EXPECT_EQ(full.adName, L"Spring");
    EXPECT_EQ(full.adUrl, L"http://ad");
    EXPECT_EQ(full.targetUrl, L"http://t");
    EXPECT_EQ(full.isTagAdd, 0);
    EXPECT_EQ(full.openType, 2);
    ASSERT_EQ(full.icons.size(), 4u);
    // Icon sizes are strings read after leading blanks up to the first non-digit: "32px" gives 32,
    // " 16" gives 16, "-3" gives -3.
    EXPECT_EQ(full.icons[0].height, 32);
    EXPECT_EQ(full.icons[0].width, 16);
    EXPECT_EQ(full.icons[0].imgUrl, L"http://i");
    // An empty object and a null icon both give zeros and an empty URL.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(full.icons[i].height, 0);
        EXPECT_EQ(full.icons[i].width, 0);
        EXPECT_EQ(full.icons[i].imgUrl, L"");
    }
    EXPECT_EQ(full.icons[3].height, -3);

    const AdSetting& empty = result.list[1];
    EXPECT_EQ(empty.adId + empty.adName + empty.adUrl + empty.targetUrl, L"");
    // A missing isTagAdd or openType defaults to 1, not 0.
    EXPECT_EQ(empty.isTagAdd, 1);
    EXPECT_EQ(empty.openType, 1);
    EXPECT_TRUE(empty.icons.empty());

    // Numbers become 32-bit integers: fractions cut toward zero, the rest held at the range's ends.
    EXPECT_EQ(result.list[2].isTagAdd, 2);
    EXPECT_EQ(result.list[2].openType, -2);
    EXPECT_EQ(result.list[3].isTagAdd, INT_MAX);
    EXPECT_EQ(result.list[3].openType, INT_MIN);
    // The largest unsigned 64-bit value and 1e300 are both held at INT_MAX.
    EXPECT_EQ(result.list[4].isTagAdd, INT_MAX);
    EXPECT_EQ(result.list[4].openType, INT_MAX);
}

TEST(ParseAdSettings, RepliesAfterTheTransfersEscapeDecoding)
{
    // The transfer decodes \uXXXX before the reader sees the text. A plain escape reads as its letter;
    // an escaped backslash before an escape, or an escaped quote, no longer forms valid JSON.
    const struct {
        const char* wire;
        bool ok;
        const wchar_t* target;
    } cases[] = {
        {R"({"code":"0","rs":[{"targetUrl":"http://\u0041"}]})", true, L"http://A"},
        {R"({"code":"0","rs":[{"targetUrl":"\ud83d\ude00"}]})", true, L"\U0001F600"},
        {R"({"code":"\u0030","rs":[{"targetUrl":"x"}]})", true, L"x"},
        {R"({"code":"0","rs":[{"targetUrl":"a\\u0041"}]})", false, L""},
        {R"({"code":"0","rs":[{"targetUrl":"a\u0022b"}]})", false, L""},
    };
    for (const auto& c : cases) {
        // Decoding runs on the wide text before the reader sees it, as the transfer does.
        std::wstring text = Utf8ToWide(c.wire);
        DecodeUnicodeEscapes(text);
        const auto result = Read(text);
        EXPECT_EQ(result.ok, c.ok) << c.wire;
        // The list is read only when the reply is accepted, so a wrongly refused case reports one
        // failure instead of indexing an empty list.
        if (c.ok && result.ok) {
            ASSERT_EQ(result.list.size(), 1u);
            EXPECT_EQ(result.list[0].targetUrl, c.target) << c.wire;
        }
    }
}

TEST(ParseAdSettingsHostile, InvalidUtf8AndLoneSurrogates)
{
    // Bytes the transfer could not decode arrive as replacement characters.
    const auto bytes = Read(std::string("{\"code\":\"0\",\"rs\":[{\"targetUrl\":\"a\xFF\xC3(\xED\xA0\x80z\"}]}"));
    ASSERT_TRUE(bytes.ok);
    ASSERT_EQ(bytes.list.size(), 1u);
    // Only the presence of a replacement character is checked, not how many the bad bytes became.
    EXPECT_NE(bytes.list[0].targetUrl.find(L'\xFFFD'), std::wstring::npos);

    // Units that are not UTF-16 at all (a decoded lone surrogate, a zero unit) give a clear answer.
    for (const std::wstring& text : {std::wstring(L"{\"code\":\"0\",\"rs\":[{\"targetUrl\":\"\xD800\"}]}"),
                                     std::wstring(L"{\"code\":\"0\",\"rs\":[{\"targetUrl\":\"\xDFFF\xD800\"}]}"),
                                     std::wstring(L"{\"code\":\"0\"}\0trailing", 22),
                                     std::wstring(L"{\"code\":\"0\",\"rs\":[{\"targetUrl\":\"a\0b\"}]}", 36)}) {
        // Explicit lengths keep the embedded zero units inside the strings; only the absence of an
        // exception is required, not acceptance.
        std::vector<AdSetting> list;
        EXPECT_NO_THROW(ParseAdSettings(text, list));
    }
    // An escaped zero is decoded by the reader into a real zero unit inside the value, and the
    // reply is accepted.
    const auto zero = Read(std::string(R"({"code":"0","rs":[{"targetUrl":"a\u0000b"}]})"));
    ASSERT_TRUE(zero.ok);
    EXPECT_EQ(zero.list[0].targetUrl, std::wstring(L"a\0b", 3));
}

TEST(ParseAdSettingsHostile, DeepNestingIsRefusedBeforeParsing)
{
    constexpr size_t kMillion = 1000000;
    const auto start = std::chrono::steady_clock::now();
    // These texts nest far past kMaxReplyNesting: arrays or objects, balanced or open, at the root
    // or inside rs. The time bound checks they are turned down quickly.
    EXPECT_FALSE(Read(std::string(kMillion, '[') + std::string(kMillion, ']')).ok);
    EXPECT_FALSE(Read(std::string(kMillion, '[')).ok);
    std::string objects;
    for (size_t i = 0; i < kMillion / 8; ++i) objects += "{\"a\":";
    EXPECT_FALSE(Read(objects + "1" + std::string(kMillion / 8, '}')).ok);
    EXPECT_FALSE(Read(R"({"code":"0","rs":[)" + std::string(kMillion, '[') + std::string(kMillion, ']') + "]}").ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Up to the limit the text is read; brackets inside strings do not count.
    const auto nested = [](int depth) {
        // The object is one level and depth-1 arrays add the rest, so nested(3) is
        // {"code":"0","x":[[]]} at depth 3.
        return R"({"code":"0","x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    EXPECT_TRUE(Read(nested(kMaxReplyNesting)).ok);
    EXPECT_FALSE(Read(nested(kMaxReplyNesting + 1)).ok);
    // A million '[' inside a string, followed by an escaped quote and '{', is text, not nesting,
    // so the value is kMillion+2 characters long.
    const auto inString = Read(R"({"code":"0","rs":[{"targetUrl":")" + std::string(kMillion, '[') + R"(\"{"}]})");
    ASSERT_TRUE(inString.ok);
    EXPECT_EQ(inString.list[0].targetUrl.size(), kMillion + 2);
}

TEST(ParseAdSettingsHostile, HugeStringAndFullSizeReply)
{
    // An 8 MiB string value is accepted whole.
    const std::string huge(8 * 1024 * 1024, 'h');
    const auto big = Read(R"({"code":"0","rs":[{"targetUrl":")" + huge + R"("}]})");
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.list[0].targetUrl.size(), huge.size());

    // A reply as large as the transfer accepts, made of many settings.
    const std::string element = R"({"adId":"1","targetUrl":"http://pages.example/x","icons":[{"height":"1"}]},)";
    std::string reply = R"({"code":"0","rs":[)";
    size_t count = 0;
    // The 64-byte margin leaves room for the closing "null]}" before the reply reaches the limit.
    while (reply.size() + element.size() + 64 < CCloudTransfer::kMaxReplyBytes) {
        reply += element;
        ++count;
    }
    reply += "null]}";
    // Blank padding after the value brings the reply to exactly kMaxReplyBytes, and trailing
    // whitespace is accepted.
    reply += std::string(CCloudTransfer::kMaxReplyBytes - reply.size(), ' ');
    ASSERT_EQ(reply.size(), CCloudTransfer::kMaxReplyBytes);
    const auto full = Read(reply);
    ASSERT_TRUE(full.ok);
    // The trailing null element counts as one more default record.
    EXPECT_EQ(full.list.size(), count + 1);

    // The same size of noise.
    std::mt19937 random(7);
    std::string noise(CCloudTransfer::kMaxReplyBytes, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    EXPECT_FALSE(Read(noise).ok);
}

// Mutations of valid replies: flipped bits, swapped bytes, cuts, nesting, repeats.
class CReplyMutator {
public:
    explicit CReplyMutator(unsigned seed) : random_(seed) {}

    // Uniform in 0..n-1, and 0 when n is 0, so callers may pass the size of an empty text.
    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    void Mutate(std::string& text)
    {
        // One to four mutations per call.
        const size_t steps = 1 + Below(4);
        for (size_t i = 0; i < steps; ++i) MutateOnce(text);
    }

    // Sometimes the text is damaged after decoding: raw UTF-16 units, surrogates included.
    void MutateUnits(std::wstring& text)
    {
        // Acts only one time in eight, then overwrites one to three units with any 16-bit value.
        if (text.empty() || Below(8) != 0) return;
        for (size_t i = 1 + Below(3); i > 0; --i) text[Below(text.size())] = static_cast<wchar_t>(Below(0x10000));
    }

private:
    void MutateOnce(std::string& text)
    {
        static const std::string kSyntax = "{}[]\":,\\u0123456789eE+-. nulltruefalse";
        // at ranges over 0..size, so inserts and cuts can also happen at the very end.
        const size_t at = Below(text.size() + 1);
        switch (Below(8)) {
        case 0:
            if (!text.empty()) text[Below(text.size())] ^= static_cast<char>(1 << Below(8));
            break;
        case 1:
            if (!text.empty()) text[Below(text.size())] = Below(2) ? kSyntax[Below(kSyntax.size())] : static_cast<char>(Below(256));
            break;
        case 2:
            text.resize(at);
            break;
        case 3:
            // Runs of up to 120 unbalanced brackets push toward the nesting limit.
            text.insert(at, 1 + Below(120), Below(2) ? '[' : '{');
            break;
        case 4: {
            const size_t depth = 1 + Below(80);
            // Wraps the whole text in up to 80 balanced array levels.
            text = std::string(depth, '[') + text + std::string(depth, ']');
            break;
        }
        case 5:
            // Erases from none to all of the text from at onward.
            text.erase(at, Below(text.size() - at + 1));
            break;
        case 6:
            if (!text.empty()) {
                const size_t from = Below(text.size());
                // Copies up to 40 bytes from elsewhere; substr stops at the end of the text.
                text.insert(at, text.substr(from, 1 + Below(40)));
            }
            break;
        default: {
            static const char kHex[] = "0123456789abcdefABCDEF";
            std::string escape = "\\u";
            for (int k = 0; k < 4; ++k) escape += kHex[Below(sizeof kHex - 1)];
            text.insert(at, escape);
            break;
        }
        }
    }

    std::mt19937 random_;
};

long long EnvironmentNumber(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    // An unset or empty variable gives the fallback; non-numeric text gives 0 through atoll.
    return text != nullptr && *text != '\0' ? std::atoll(text) : fallback;
}

TEST(ParseAdSettingsHostile, MutatedRepliesNeverCrashOrThrow)
{
    const std::string seeds[] = {
        R"({"code":"0","rs":[{"adId":"a1","adName":"N\u00e9","adUrl":"http://a","targetUrl":"http://t","isTagAdd":0,)"
        R"("openType":2,"icons":[{"height":"32","width":"16","imgUrl":"http://i"},null]},null,)"
        R"({"targetUrl":"\\u0041\ud83d\ude00"}],"extra":{"k":[1,2.5e3,true,false,null]}})",
        R"({"code":"0","rs":[{"targetUrl":"http://pages.example/welcome"}]})",
        R"({"code":" 0","rs":[{"icons":[{},{"imgUrl":""}]},{}]})",
    };
    // tools/fuzz-ad-reply.sh runs longer with other seeds through these two variables.
    const unsigned kSeed = static_cast<unsigned>(EnvironmentNumber("QUENX_FUZZ_SEED", 20240601));
    const int kRuns = static_cast<int>(EnvironmentNumber("QUENX_FUZZ_RUNS", 10000));
    // Reports the seed with every failure so the run can be repeated.
    SCOPED_TRACE("mutation seed " + std::to_string(kSeed));
    CReplyMutator mutator(kSeed);
    std::string current = seeds[0];
    int accepted = 0;
    int refused = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Half the runs restart from a seed; otherwise mutations pile up, and the 64 KiB cap keeps
        // wrapping and copying from growing the text without bound.
        if (mutator.Below(2) == 0 || current.size() > 64 * 1024) current = seeds[mutator.Below(std::size(seeds))];
        mutator.Mutate(current);
        std::wstring text = Utf8ToWide(current);
        // Half the texts go through escape decoding, as transfer replies do.
        if (mutator.Below(2) == 0) DecodeUnicodeEscapes(text);
        mutator.MutateUnits(text);

        std::vector<AdSetting> list;
        bool ok = false;
        EXPECT_NO_THROW(ok = ParseAdSettings(text, list)) << "run " << run;
        if (ok) {
            ++accepted;
            // Every icon comes from text, so an icon count above the text length would mean
            // records were invented.
            for (const auto& setting : list) EXPECT_LE(setting.icons.size(), text.size());
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(accepted + refused, kRuns);
    // Both outcomes must exceed 1% of runs, so the mutations neither break every reply nor leave
    // them all intact.
    EXPECT_GT(accepted, kRuns / 100);
    EXPECT_GT(refused, kRuns / 100);
    std::printf("mutated replies (seed %u): %d accepted, %d refused\n", kSeed, accepted, refused);
}

} // namespace
} // namespace quenx
