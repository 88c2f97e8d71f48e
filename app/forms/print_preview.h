// PreviewForm: the pages a form print would give the printer, drawn by the same walk on the
// Printer's preview before anything is sent; page buttons, zoom, "Print" and "Close".
#pragma once

#include "app/core/labels.h"

namespace tlv20 {

class FormDesignWindow;

void definePrintPreview();
// Shows the preview modally from its first page; "Print" prints the form with the method.
void showPrintPreview(FormDesignWindow& designer, const tlv::FormDesign& form, tlv::MergeMethod method);

} // namespace tlv20
