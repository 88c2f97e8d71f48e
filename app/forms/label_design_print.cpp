// Printing a label of the Label Design window on the program's Printer: every object with its
// text merged with a record (fields by their names, templates through Compose), in its font,
// aligned on the label as the printer measures it. The test print of the window, and the labels
// of a form print that come through the command channel.
#include "app/core/label_print.h"
#include "app/core/template_file.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "host/printer_object.h"

namespace tlv20 {

const std::vector<tlv::TemplateItem>* LabelDesignWindow::templateRows(const std::string& file) {
    auto found = m_templates.find(file);
    if (found == m_templates.end())
        found = m_templates.emplace(file, tlv::readTemplateFile(m_session.programFile(file))).first;
    return found->second ? &*found->second : nullptr;
}

std::string LabelDesignWindow::shownTextFor(const tlv::LabelObject& object, int r, bool merge) {
    const bool merging = merge && r >= 1 && r <= m_session.RecordCount();
    switch (object.Kind) {
    case tlv::kFieldObject: return merging ? tlv::mergeFieldObjectText(object.Text, m_session.db.record(r)) : object.Text;
    case tlv::kTemplateObject:
        if (!merging) return sampleText(object);
        if (const std::vector<tlv::TemplateItem>* rows = templateRows(object.Text))
            return tlv::compose(*rows, m_session.db.record(r), tlv::ComposeMode::Values);
        return "";
    default: return object.Text;
    }
}

bool LabelDesignWindow::printLabel(double x, double y, int r, bool merge) {
    const tlv::LabelDesign& label = m_label; // its size follows the size boxes
    std::vector<std::string> shown;
    shown.reserve(label.objects.size());
    for (const tlv::LabelObject& object : label.objects)
        shown.push_back(shownTextFor(object, r, merge));
    HDC dc = host::Printer().hDC();
    return tlv::printLabelObjects(dc, label, tlv::devicePoint(dc, x, y), shown);
}

void LabelDesignWindow::testPrint() {
    const double x = m_setup.xOffset * tlv::kTwipsPerInch, y = m_setup.yOffset * tlv::kTwipsPerInch;
    m_templates.clear();
    host::PrinterObject& printer = host::Printer();
    bool printed = false;
    int error = 0;
    host::guarded(
        [&] {
            if (m_setup.zizedSample) {
                HDC dc = printer.hDC();
                tlv::drawLabelFrame(dc, design(), tlv::devicePoint(dc, x, y));
            }
            printed = printLabel(x, y, m_session.databaseLoaded ? m_session.CurrentRecord() : 0, true);
            if (printed) printer.endDoc();
        },
        [&](const host::HostError& e) { error = e.number; });
    if (!printed) {
        printer.killDoc();
        showMessage(error == tlv::kPrinterUnavailableError ? tlv::kNoPrinterMessage : tlv::kFormUnableToPrintMessage);
    }
}

} // namespace tlv20
