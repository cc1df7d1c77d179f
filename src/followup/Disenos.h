#pragma once
// The layouts of the follow-up list reports.
#include "platform/report/Diseno.h"

#include <memory>

namespace q {

// drAutPendRes: the orders pending in audit. Its head "Seccion4" holds the title, the date of the
// print ("lblFecha"), the column captions and the insurer's logo "Image1"; one detail per row.
std::shared_ptr<report::Diseno> drAutPendRes();

// drAutAnuladas: the rejected and annulled orders of a period, one detail per row. Its head
// "Seccion4" holds the title, the page number and date, the column captions and "Image1".
std::shared_ptr<report::Diseno> drAutAnuladas();

// drPerAutRea: the orders performed in a period, by insurer (level 0, "ObSoc_Header" with
// "txtConvenio"), then by authorisation date and time (level 1, "FAut_Header" with "txtFecha"),
// one "Cons_Detail" per order line. "PageHeader" holds the class caption "ClaseConsumo", the
// period "lblPeriodo" and "Image1".
std::shared_ptr<report::Diseno> drPerAutRea();

// drAutRealizadas: the orders entered in a period, one detail per row. "PageHeader" holds the
// title "Titulo", "Image1" and the column captions.
std::shared_ptr<report::Diseno> drAutRealizadas();

} // namespace q
