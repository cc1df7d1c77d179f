#pragma once
// Plugs the beneficiary search, its eligibility checks and the alert button into frmAutPrac.
namespace q {

void instalaPasosBeneficiario();

} // namespace q
