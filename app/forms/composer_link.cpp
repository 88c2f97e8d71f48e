/*
 * Holds one unowned pointer to the Field Composer and passes a designer's template path to it,
 * doing nothing while no composer is linked.
 */
#include "app/forms/composer_link.h"

#include "app/forms/field_composer.h"

namespace tlv20 {

namespace {
FieldComposer* g_composer = nullptr;
} // namespace

void linkFieldComposer(FieldComposer* composer) {
    g_composer = composer;
}

void editInFieldComposer(const std::string& path, const std::function<void(const std::string&)>& closed) {
    if (!g_composer) return;
    const std::string saved = g_composer->editForDesigner(path);
    if (closed) closed(saved);
}

} // namespace tlv20
