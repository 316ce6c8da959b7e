// What the error raisers of the base layers quote of a node: its text, operands, place and operation.
#pragma once

// Sets errorHooks (core/errors.h) to read the node records; called at start-up.
void installErrorSites();
