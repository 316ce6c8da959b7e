// The maintainers of the setting variables' domain builtins (the domains themselves are the
// display's, beside the settings they apply).
#pragma once
#include "values/vector.h"

struct Bfunc;

// Building gives a new descriptor of the domain builtin; any other mode gives none.
Bfunc* _disp_format_domain_bf_maintainer(int mode, Bfunc* self, Vector* args);
Bfunc* _disp_format_scalar_domain_bf_maintainer(int mode, Bfunc* self, Vector* args);
Bfunc* _disp_ndigits_domain_bf_maintainer(int mode, Bfunc* self, Vector* args);
Bfunc* _disp_ndigits_scalar_domain_bf_maintainer(int mode, Bfunc* self, Vector* args);
Bfunc* _mpf_ndig_domain_bf_maintainer(int mode, Bfunc* self, Vector* args);
