#pragma once
// The layouts of the follow-up list reports.
#include "platform/report/Diseno.h"

#include <memory>

namespace q {

// drAutPendRes: the orders pending in audit. Its head "Seccion4" holds the title, the date of the
// print ("lblFecha"), the column captions and the insurer's logo "Image1"; one detail per row.
std::shared_ptr<report::Diseno> drAutPendRes();

} // namespace q
