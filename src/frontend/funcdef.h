// Function definitions: the full and one-line forms, their headers, formal arguments and slots.
#pragma once
#include "frontend/token.h"

struct PcNode;
struct InstNode;
struct FuncRec;
struct Vector;

// Header splitting; *parameters is set (possibly to an empty list) only when a "[]" block is
// present, and *hasParameters tells which.
void getMapIOargs(Token* first, Token** inputs, Token** outputs, Token** parameters,
                  bool* hasParameters);
void getOneLineMapIOargs(Token* first, Token** inputs, Token** parameters, bool* hasParameters);
PcNode* procFormalArgList(Token* tokens, int* domainFlag, int* defaultFlag);
// Gives the frame slots to the outputs and inputs; 1 when there are two or more outputs.
int procIOArgs(PcNode* outputs, PcNode* inputs, int* nout, int* nin);

// Moves what the frame being compiled holds (variables, nodes, literals, pods) into a new code
// record of the file being read and wraps it in a function record: the one builder of the
// records of functions and of class constructors. nout is stored as given.
FuncRec* takeCompiledFunction(PcNode* code, int nin, int nout, Vector* params, uint32_t npublic);

// Makes the definition readers and parameter lookups known to the expression parser (a
// start-up step).
void registerFunctionDefinitions();
