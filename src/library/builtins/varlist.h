// The listing of the current frame's variables (the shell command ws).
#pragma once

// One line per variable of the current frame after the result slot: name, kind and size.
void disp_top_varvec_info();
