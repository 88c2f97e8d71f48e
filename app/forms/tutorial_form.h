// TForm, the Tutorial window: the title and the explanation of what the mouse is over.
#pragma once

#include <string>
#include <string_view>

namespace tlv20 {

struct HoverHelp {
    std::string_view title;
    std::string_view text;
};

class TutorialForm {
public:
    // Defines the form; it is loaded hidden at once so that it follows the mouse from the start.
    TutorialForm();
    void show();
    // Shows a title and text, unless that title is already shown.
    void explain(const HoverHelp& help);
    std::string shownTitle() const;
};

} // namespace tlv20
