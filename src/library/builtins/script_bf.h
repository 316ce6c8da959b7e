// The script builtins' record of the files with has run, as a reset forgets it.
#pragma once

// Forgets the files with has run, so that with runs each again as in a fresh session.
void forgetFilesRun();
