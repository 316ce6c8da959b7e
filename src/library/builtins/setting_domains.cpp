// The lines of the setting variables' domain builtins.
#include "library/builtins/setting_domains.h"
#include "library/support/plain_bf.h"
#include "console/dispsettings.h"

// Ties the names of five domain builtins to their bodies, each with an empty parameter list and
// the same plain maintainer, as constant data that other files reach through the extern
// declarations in the header, without which these const objects would be private to this file.
const BfListing _disp_format_domain_line = {"_disp_format_domain", _disp_format_domain_bf,
                                            bfArgs(), &plain_bf_maintainer};
const BfListing _disp_format_scalar_domain_line = {
    "_disp_format_scalar_domain", _disp_format_scalar_domain_bf, bfArgs(), &plain_bf_maintainer};
const BfListing _disp_ndigits_domain_line = {"_disp_ndigits_domain", _disp_ndigits_domain_bf,
                                             bfArgs(), &plain_bf_maintainer};
const BfListing _disp_ndigits_scalar_domain_line = {
    "_disp_ndigits_scalar_domain", _disp_ndigits_scalar_domain_bf, bfArgs(), &plain_bf_maintainer};
const BfListing _mpf_ndig_domain_line = {"_mpf_ndig_domain", _mpf_ndig_domain_bf, bfArgs(),
                                         &plain_bf_maintainer};
