#pragma once
// The two order layouts as tables: drInfAutorizacion (ambulatory order: practice lines, bar code,
// co-payment total, signature lines) and drAutorizacion (internment order). Each call returns a
// fresh copy that the printing fills (logo, captions) before laying it out.
#include "platform/report/Diseno.h"

#include <memory>

namespace q {

std::shared_ptr<report::Diseno> drInfAutorizacion();
std::shared_ptr<report::Diseno> drAutorizacion();

} // namespace q
