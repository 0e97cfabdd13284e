#include "online/AdSettings.h"

#include "framework/Text.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>

namespace quenx {
namespace {

using Json = nlohmann::json;

// The parser builds one value per level of nesting; a reply nested deeper than any real one is
// refused here, before a single value is built.
bool NestingWithin(const std::string& text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::wstring WideText(const Json& value)
{
    return Utf8ToWide(value.get_ref<const std::string&>());
}

// A JSON number as a 32-bit integer: fractions are cut toward zero, values beyond the range are
// held at its ends.
int ClampToInt(const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    }
    const double d = value.get<double>();
    return d >= static_cast<double>(INT_MAX) ? INT_MAX : d <= static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(d);
}

// Reads member `name` of `object` into `field` through `convert`. The field stays as it is when the
// member is absent; a member that fails `hasType` makes the read fail.
template <typename Field, typename Convert>
bool ReadMember(const Json& object, const char* name, Field& field, bool (Json::*hasType)() const noexcept,
                Convert convert)
{
    const auto member = object.find(name);
    if (member == object.end()) return true;
    if (!((*member).*hasType)()) return false;
    field = convert(*member);
    return true;
}

bool ReadString(const Json& object, const char* name, std::wstring& field)
{
    return ReadMember(object, name, field, &Json::is_string, WideText);
}

bool ReadNumber(const Json& object, const char* name, int& field)
{
    return ReadMember(object, name, field, &Json::is_number, ClampToInt);
}

// A decimal number written as a JSON string, read the way atoi reads text.
bool ReadNumberText(const Json& object, const char* name, int& field)
{
    return ReadMember(object, name, field, &Json::is_string,
                      [](const Json& value) { return ParseLeadingInt(WideText(value)); });
}

// A record is an object; null stands for one with every member left out.
bool IsRecord(const Json& item)
{
    return item.is_object() || item.is_null();
}

// Reads member `name` of `object`, when it is an array, element by element with `readOne`; a
// member of another type, or none, gives no elements.
template <typename Record>
bool ReadList(const Json& object, const char* name, std::vector<Record>& list,
              bool (*readOne)(const Json&, Record&))
{
    const auto member = object.find(name);
    if (member == object.end() || !member->is_array()) return true;
    for (const Json& element : *member) {
        Record record;
        if (!readOne(element, record)) return false;
        list.push_back(std::move(record));
    }
    return true;
}

bool ReadIcon(const Json& item, AdIcon& icon)
{
    return IsRecord(item) && ReadNumberText(item, "height", icon.height) &&
           ReadNumberText(item, "width", icon.width) && ReadString(item, "imgUrl", icon.imgUrl);
}

bool ReadSetting(const Json& item, AdSetting& setting)
{
    return IsRecord(item) && ReadString(item, "adId", setting.adId) && ReadString(item, "adName", setting.adName) &&
           ReadString(item, "adUrl", setting.adUrl) && ReadString(item, "targetUrl", setting.targetUrl) &&
           ReadNumber(item, "isTagAdd", setting.isTagAdd) && ReadNumber(item, "openType", setting.openType) &&
           ReadList(item, "icons", setting.icons, ReadIcon);
}

bool ReadReply(const Json& root, std::vector<AdSetting>& settings)
{
    if (!root.is_object()) return false;
    const auto code = root.find("code");
    if (code == root.end() || !code->is_string() || ParseLeadingInt(WideText(*code)) != 0) return false;
    return ReadList(root, "rs", settings, ReadSetting);
}

} // namespace

bool ParseAdSettings(const std::wstring& replyText, std::vector<AdSetting>& list)
{
    try {
        const std::string text = WideToUtf8(replyText);
        if (!NestingWithin(text, kMaxReplyNesting)) return false;
        const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) return false;
        std::vector<AdSetting> settings;
        if (!ReadReply(root, settings)) return false;
        list = std::move(settings);
        return true;
    } catch (...) {
        // Whatever the library or the allocator raises, the reply simply does not count.
        return false;
    }
}

} // namespace quenx
