// Readers of class and conditional-class definitions, and the constructors of classes.
#pragma once

// Makes the readers known to the expression parser (a start-up step).
void registerClassDefinitions();
