// Puts the session back where the command loop starts a command, whatever the last test or input left.
#pragma once

// Puts the console on an empty prompt on row 0 of a 24x80 window with no keys queued,
// keeping what the running test printed.
void resetConsole();
// The interpreter's reset (everything back as the start left it) and an empty prompt on the
// fake terminal.
void resetToCommandStart();
