#pragma once
// The folder field of the welcome and destination pages: a path label that shows the folder and,
// once the user wants to type, an edit box in its place. It is the page side of the folder rules.
#include "app/TargetFolder.h"
#include "controls/Labels.h"
#include "framework/Controls.h"

#include <string>
#include <string_view>

namespace quenx {

class CFolderField : public TargetFolderPage {
public:
    // `invalidCharsText`: the page's own wording of message 2028.
    CFolderField(CWindow& page, CEdit& edit, CLabelPath& label, std::wstring_view invalidCharsText) noexcept
        : page_(page), edit_(edit), label_(label), invalidCharsText_(invalidCharsText)
    {
    }

    HWND Window() const override { return page_.Hwnd(); }
    std::wstring ReadFolderField() override { return edit_.GetWindowText(); }
    void ShowFolder(const std::wstring& folder) override;
    void ShowPathEditor() override;
    std::wstring_view InvalidCharsText() const override { return invalidCharsText_; }

    // The label face: the folder in black in the label, the edit box (holding the same text) hidden.
    void ShowAsLabel(const std::wstring& folder);
    // The label was clicked: the field's text becomes targetDir (without its trailing white space
    // when `trimWhiteSpace`); the edit box takes over.
    void OnLabelClicked(bool trimWhiteSpace, SetupConfig& config = TheSetupConfig());
    // Before the page is left for another: take the field and check it; false (after the rule's box)
    // leaves the page in edit mode.
    bool TakeAndValidate(SetupConfig& config = TheSetupConfig());

private:
    CWindow& page_;
    CEdit& edit_;
    CLabelPath& label_;
    std::wstring_view invalidCharsText_;
};

} // namespace quenx
