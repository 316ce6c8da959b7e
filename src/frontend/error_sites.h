// What the error raisers of the base layer quote of a node: its text, operands and place.
#pragma once

// Sets errorHooks (core/errors.h) to read the node records; called at start-up.
void installErrorSites();
