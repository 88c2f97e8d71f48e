/*
 * Builds two notice forms from their descriptions and shows them modally. define attaches the
 * handlers that fill and close a form, and showModal later finds that form by name, so
 * defineCardfileNotices has to run before either show function.
 */
#include "app/forms/cardfile_notices.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/core/cardfile_import.h"
#include "app/forms/cardfile_notice.frm.h"
#include "app/forms/cardfile_version_notice.frm.h"
#include "app/forms/form_support.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

// Text k goes to element k of the "Notice" controls, so the description needs one element per
// text. The pointers are copied into a vector because the initializer list's array is gone by the
// time Load runs; the texts themselves must live on.
void define(std::string_view description, std::initializer_list<const char*> texts) {
    host::Form& notice = host::defineForm(description);
    std::vector<const char*> captions(texts);
    notice.on("Form", "Load", [&notice, captions](host::EventArgs&) {
        for (std::size_t k = 0; k < captions.size(); ++k)
            setText(notice.control("Notice", int(k)), "Caption", captions[k]);
        fitClientToControls(notice, kMargin);
    });
    notice.on("OK", "Click", [&notice](host::EventArgs&) { notice.hide(); });
}

void showModal(const char* name) {
    host::Form& notice = host::form(name);
    // Loaded before centring, so that the position is based on the size set by the Load handler.
    notice.load();
    centreOnScreen(notice);
    notice.show(host::vbModal);
}

} // namespace

void defineCardfileNotices() {
    define(frm::cardfile_notice, {tlv::kCardfileNotice1, tlv::kCardfileNotice2, tlv::kCardfileNotice3});
    define(frm::cardfile_version_notice, {tlv::kCardfile31Notice, tlv::kCardfile31Notice2});
}

void showCardfileNotice() {
    showModal("CRDNOTICE");
}

void showCardfileVersionNotice() {
    showModal("CRDFF");
}

} // namespace tlv20
