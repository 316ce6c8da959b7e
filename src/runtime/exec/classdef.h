// Readers of class and conditional-class definitions, and the constructors of classes.
#pragma once
#include "frontend/token.h"

struct PcNode;
struct InstNode;

// The node that builds the class from the body's declarations, one a line.
PcNode* readClass(InstNode* body);
PcNode* readConditional(InstNode* body);
// One declaration; *role is the field index of new, base, title or database, else 0.
PcNode* parseClassItem(Token* first, int* role);
PcNode* parseCondItem(Token* first, int* role);

// Constructors: a full function, the one-line form, and the one a class without one gets.
PcNode* readconstructor(InstNode* definition);
PcNode* makeOneLineConstructor(Token* arguments);
PcNode* makeDfltConstructor();

// Makes the readers known to the expression parser (a start-up step).
void registerClassDefinitions();
