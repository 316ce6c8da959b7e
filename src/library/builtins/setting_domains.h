// The lines of the setting variables' domain builtins (the domains themselves are the
// display's, beside the settings they apply).
#pragma once
#include "values/builtin_record.h"

// Each is a builtin with no inputs and no parameters that no name registers, so it stands
// outside the builtin list; its record is built from its line once, for its setting.
extern const BfListing _disp_format_domain_line;
extern const BfListing _disp_format_scalar_domain_line;
extern const BfListing _disp_ndigits_domain_line;
extern const BfListing _disp_ndigits_scalar_domain_line;
extern const BfListing _mpf_ndig_domain_line;
