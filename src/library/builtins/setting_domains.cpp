// The maintainers of the setting variables' domain builtins.
#include "library/builtins/setting_domains.h"
#include "runtime/executor/builtin_descriptors.h"
#include "console/dispsettings.h"

Bfunc* _disp_format_domain_bf_maintainer(int mode, Bfunc*, Vector*) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_0i0p_bf("_disp_format_domain", _disp_format_domain_bf,
                        _disp_format_domain_bf_maintainer);
}

Bfunc* _disp_format_scalar_domain_bf_maintainer(int mode, Bfunc*, Vector*) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_0i0p_bf("_disp_format_scalar_domain", _disp_format_scalar_domain_bf,
                        _disp_format_scalar_domain_bf_maintainer);
}

Bfunc* _disp_ndigits_domain_bf_maintainer(int mode, Bfunc*, Vector*) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_0i0p_bf("_disp_ndigits_domain", _disp_ndigits_domain_bf,
                        _disp_ndigits_domain_bf_maintainer);
}

Bfunc* _disp_ndigits_scalar_domain_bf_maintainer(int mode, Bfunc*, Vector*) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_0i0p_bf("_disp_ndigits_scalar_domain", _disp_ndigits_scalar_domain_bf,
                        _disp_ndigits_scalar_domain_bf_maintainer);
}

Bfunc* _mpf_ndig_domain_bf_maintainer(int mode, Bfunc*, Vector*) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_0i0p_bf("_mpf_ndig_domain", _mpf_ndig_domain_bf, _mpf_ndig_domain_bf_maintainer);
}
