// Puts the session back where the command loop starts a command, whatever the last test or input left.
#pragma once

// Puts the console on an empty prompt on row 0 of a 24x80 window with no keys queued,
// whatever an earlier test in the same process left behind.
void resetConsole();
// As the command loop recovers from a failed command, and more: no source, compile state, frame,
// try protection, interrupt, half-typed command, changed builtin or display setting is carried
// over, and the random generators restart from fixed seeds.
void resetToCommandStart();
