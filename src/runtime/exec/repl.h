// The command loop: the program's main loop and its single turn.
#pragma once

[[noreturn]] void service();
// One turn of the loop: a command, or the recovery from its failure, then a redraw.
void serviceStep();
