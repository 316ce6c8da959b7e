// Console modes: switching between shell, worksheet and screen mode, and the worksheet's rules.
#pragma once

// Switches the mode; -1 toggles shell and worksheet mode (from screen mode it gives shell mode).
void reset_cwmode(int mode);

// Worksheet mode's versions of editor steps, called by the editor in that mode.
// The new prompt: false when a prompt is to be added as in shell mode.
bool worksheetNewPrompt();
// After Enter completed a command: its old output lines go.
void worksheetDropOldOutput();
// Up and Down walk over the lines of the sheet, making each command they reach current.
void worksheetUp();
void worksheetDown();
