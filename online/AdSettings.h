#pragma once
// The ad-settings service's JSON reply, read into plain records.
#include <string>
#include <vector>

namespace quenx {

// One picture of a setting; members the reply leaves out keep these values.
struct AdIcon {
    int height = 0;
    int width = 0;
    std::wstring imgUrl;
};

// One element of the reply's "rs" list.
struct AdSetting {
    std::wstring adId;
    std::wstring adName;
    std::wstring adUrl;
    std::wstring targetUrl;
    int isTagAdd = 1;
    int openType = 1;
    std::vector<AdIcon> icons;
};

// Deepest nesting of arrays and objects a reply may have; deeper text is refused before parsing.
inline constexpr int kMaxReplyNesting = 64;

// Reads `replyText` (the reply with its \uXXXX escapes already decoded). True, with `list` holding
// the records, when the reply is well formed and its "code" reads as 0; false otherwise, with
// `list` untouched. Never throws.
bool ParseAdSettings(const std::wstring& replyText, std::vector<AdSetting>& list);

} // namespace quenx
